// The game in a 1280x720 window with the OpenGL backend (run under
// tests/platform/render_gl/run-under-xvfb.sh, which picks Mesa's software renderer):
// - an arcade game as the title starts one: "Court Base", the game manager's own launch with the
//   team's dressing, the HUD, four bot brains and the main player's through the robot finger; timed
//   over 900 frames of active play from the jump ball, once per quality level asked for;
// - start-up: from the world's creation to the first drawn frame of the title ("Start" with the
//   global managers, then "Hangar"; the logo's timed show is left out);
// - the switch from the title to the court: "Court Base" asked for as the title's arcade button
//   does, to the first drawn frame with the team's dressing loaded.
// Each reports the process's peak resident memory so far. With CS_SCREENSHOT_DIR set, the arcade
// game writes arcade-quality-N.png there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "foundation/CloudPrefs.h"
#include "modes/GameState.h"
#include "modes/GameType.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "support/RobotFinger.h"

namespace cs::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void FreshPrefs(const char* name) {
    const std::string data = (std::filesystem::temp_directory_path() / name).string();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    PlayerPrefs::SetDataFolder(data);
}

/// The world's window and modules, as the desktop runner sets them up; false without a display.
bool OpenWindow(Engine& engine, benchmark::State& state) {
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    WindowOptions o;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl) {
        state.SkipWithError(("no display: " + error).c_str());
        return false;
    }
    engine.AddModule(std::make_unique<RenderModule>(std::move(gl)));
    engine.GetModule<InputModule>();
    return true;
}

void SkipAll(benchmark::State& state) {
    for (auto _ : state) {
    }
}

bool Load(benchmark::State& state, const char* scene) {
    std::string error;
    if (SceneManager::Get().LoadSceneNow(scene, LoadSceneMode::Single, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_ArcadeGameInWindow(benchmark::State& state) {
    FreshPrefs("courtside-window-bench");
    Engine engine;
    if (!OpenWindow(engine, state)) return SkipAll(state);
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    CloudPrefs::SetInt("GameType", static_cast<int>(GameType::Arcade));
    if (!Load(state, "Court Base")) return SkipAll(state);
    RobotFinger finger;
    for (int i = 0; i < 60 * 60 && !GameState::i()->GameActive; ++i) {
        finger.Step();
        engine.Step(kFrame);
    }
    if (!GameState::i()->GameActive) {
        state.SkipWithError("the game did not start");
        return SkipAll(state);
    }
    int64_t frames = 0;
    const char* shots = std::getenv("CS_SCREENSHOT_DIR");
    for (auto _ : state) {
        if (shots && frames == 300)
            RenderModule::Get().RequestScreenshot(std::string(shots) + "/arcade-quality-" + std::to_string(state.range(0)) + ".png");
        finger.Step();
        engine.Step(kFrame);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = static_cast<double>(RenderModule::Get().lastDrawCount);
    state.counters["peak_rss_mb"] = PeakRssMb();
    finger.LiftAll();
    engine.SendApplicationQuit();
}
BENCHMARK(BM_ArcadeGameInWindow)->Arg(0)->Arg(5)->Iterations(900)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupToTitleFrame(benchmark::State& state) {
    for (auto _ : state) {
        FreshPrefs("courtside-window-start");
        const auto start = Clock::now();
        {
            Engine engine;
            if (!OpenWindow(engine, state)) return;
            CloudPrefs::SetInt("FinishedTutorial", 1);
            if (!Load(state, "Start")) return;
            engine.Step(kFrame);
            if (!Load(state, "Hangar")) return;
            const int drawn = RenderModule::Get().framesRendered;
            while (RenderModule::Get().framesRendered == drawn) engine.Step(kFrame);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            engine.SendApplicationQuit();
        }
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_StartupToTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HangarToCourtBase(benchmark::State& state) {
    FreshPrefs("courtside-window-switch");
    for (auto _ : state) {
        Engine engine;
        if (!OpenWindow(engine, state)) return;
        CloudPrefs::SetInt("FinishedTutorial", 1);
        CloudPrefs::SetInt("GameType", static_cast<int>(GameType::Arcade));
        if (!Load(state, "Start")) return;
        engine.Step(kFrame);
        if (!Load(state, "Hangar")) return;
        for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // the title settles
        bool dressed = false;
        Subscription loaded(SceneManager::sceneLoaded, [&dressed](SceneData* scene, LoadSceneMode) {
            dressed = dressed || scene->name.rfind("Court-", 0) == 0;
        });
        const auto start = Clock::now();
        SceneManager::Get().LoadScene("Court Base", LoadSceneMode::Single);
        int frames = 0;
        for (; !dressed && frames < 600; ++frames) engine.Step(kFrame);
        engine.Step(kFrame);  // the first frame drawn with the dressing in place
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["frames"] = frames + 1;
        if (!dressed) state.SkipWithError("the court's dressing did not load");
        engine.SendApplicationQuit();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_HangarToCourtBase)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cs::bench
