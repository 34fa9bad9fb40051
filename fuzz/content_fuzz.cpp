// libFuzzer target: an input is a scene file and a template file at once. Each input gets a fresh
// world that loads it the way the game does (scene manager, template library, the game's and the
// test fixtures' assets), steps a few frames when it loads, and is torn down. Any crash, hang or sanitizer report
// is a fault; content errors are the expected answer to bad input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"

namespace fs = std::filesystem;

namespace {

/// A content folder holding the game's content and the test fixtures side by side (the game's files
/// win a clash of names), plus the input as scenes/Fuzz.json and templates/Fuzz.json.
const std::string& ContentRoot() {
    static const std::string root = [] {
        const fs::path dir = fs::temp_directory_path() / ("courtside-fuzz-" + std::to_string(getpid()));
        for (const fs::path& from : {fs::path(CS_FUZZ_CONTENT), fs::path(CS_FUZZ_FIXTURES)})
            for (const char* sub : {"clips", "controllers", "curves", "materials", "scenes", "sounds", "templates", "textures"}) {
                std::error_code ec;
                fs::create_directories(dir / sub, ec);
                for (const auto& e : fs::directory_iterator(from / sub, ec))
                    fs::create_symlink(e.path(), dir / sub / e.path().filename(), ec);
            }
        cs::PlayerPrefs::SetDataFolder((dir / "data").string());
        return dir.string();
    }();
    return root;
}

void WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream(ContentRoot() + "/" + relative, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = ContentRoot();
    WriteInput("scenes/Fuzz.json", data, size);
    WriteInput("templates/Fuzz.json", data, size);
    cs::LogCapture quiet;
    {
        cs::Engine engine;
        cs::Random::InitState(1);
        cs::ContentLibrary::Get().SetRoot(root);
        engine.GetModule<cs::InputModule>();
        engine.GetModule<cs::RenderModule>();
        std::string error;
        if (cs::SceneManager::Get().LoadSceneNow("Fuzz", cs::LoadSceneMode::Single, error))
            for (int f = 0; f < 3; ++f) engine.Step(1.0f / 60.0f);
        if (cs::GameObject* t = cs::ContentLibrary::Get().FindTemplate("Fuzz")) {
            cs::Instantiate(t);
            engine.Step(1.0f / 60.0f);
        }
        engine.SendApplicationQuit();
    }
    return 0;
}
