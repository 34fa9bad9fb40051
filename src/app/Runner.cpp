#include "app/Runner.h"

#include <charconv>
#include <cstdio>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace cs {

const char* const kUsage =
    "usage: courtside [--headless] [--scene NAME] [--frames N] [--seed S] [--content DIR] [--screenshot FILE]\n";

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<RunOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.content)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a count of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.framesGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

int RunHeadless(const RunOptions& options) {
    Engine engine;
    Random::InitState(options.seed);
    ContentLibrary::Get().SetRoot(options.content);
    std::string error;
    if (!SceneManager::Get().LoadSceneNow(options.scene, LoadSceneMode::Single, error)) {
        std::fprintf(stderr, "courtside: %s\n", error.c_str());
        return 2;
    }
    constexpr float kFrameDelta = 1.0f / 60.0f;
    for (int f = 0; f < options.frames; ++f) {
        engine.Step(kFrameDelta);
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
            return 2;
        }
    }
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace cs
