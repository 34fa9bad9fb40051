// The game in a 1280x720 window with the OpenGL backend (run under
// tests/platform/render_gl/run-under-xvfb.sh, which picks Mesa's software renderer):
// - an arcade game as the title starts one: "Court Base", the game manager's own launch with the
//   team's dressing, the HUD, four bot brains and the main player's through the robot finger; timed
//   over 900 frames of active play from the jump ball, at each quality level (and the highest
//   without its anti-aliasing, for that share of the frame);
// - start-up: from the world's creation to the first drawn frame of the title ("Start" with the
//   global managers, then "Hangar"; the logo's timed show is left out), wall time and the main
//   thread's processor time, the preference writes held in one transaction as the runner holds them;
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
#include <time.h>

#include "AllocationCounter.h"
#include "app/StartupWrites.h"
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
constexpr int kStartLevel = 3;  ///< a new world's level, which the game starts at

/// Processor time of every thread of the process (the software rasteriser's included), in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

/// The world's window and modules at a quality level, as the desktop runner sets them up (the
/// window multisamples as the level asks); false without a display.
bool OpenWindow(Engine& engine, benchmark::State& state, int level, bool antiAliasing = true) {
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    WindowOptions o;
    o.vsync = false;
    std::string error;
    if (QualitySettings::LoadFromContent(CS_CONTENT_DIR, error)) {
        QualitySettings::SetQualityLevel(level);
        const QualityLevel& asked = QualitySettings::levels()[static_cast<size_t>(QualitySettings::GetQualityLevel())];
        o.samples = antiAliasing ? asked.antiAliasing : 0;
    }
    auto gl = GlRenderer::Create(o, error);
    if (!gl) {
        state.SkipWithError(("no display: " + error).c_str());
        return false;
    }
    engine.AddModule(std::make_unique<RenderModule>(std::move(gl)));
    QualitySettings::SetQualityLevel(level);  // components read it when they are created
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
    if (!OpenWindow(engine, state, static_cast<int>(state.range(0)), state.range(1) != 0)) return SkipAll(state);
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
    const double cpuBefore = ProcessCpuSeconds();
    const size_t allocsBefore = AllocationCount();
    double draws = 0, triangles = 0;
    for (auto _ : state) {
        if (shots && frames == 300)
            RenderModule::Get().RequestScreenshot(std::string(shots) + "/arcade-quality-" + std::to_string(state.range(0)) +
                                                  (state.range(1) ? "" : "-no-aa") + ".png");
        finger.Step();
        engine.Step(kFrame);
        draws += static_cast<double>(RenderModule::Get().lastDrawCount);
        triangles += static_cast<double>(RenderModule::Get().lastTriangleCount);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // Frames per second follow the machine's other load; the work per frame does not.
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(frames);
    // The renderer's threads count too: every allocation of the process.
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frames);
    // Every camera's passes, the floor's reflection included.
    state.counters["draws_per_frame"] = draws / static_cast<double>(frames);
    state.counters["triangles_per_frame"] = triangles / static_cast<double>(frames);
    state.counters["peak_rss_mb"] = PeakRssMb();
    finger.LiftAll();
    engine.SendApplicationQuit();
}
// Arguments: the quality level, then 1 for the level's own anti-aliasing or 0 for none (its share).
BENCHMARK(BM_ArcadeGameInWindow)->Args({0, 1})->Args({1, 1})->Args({2, 1})->Args({3, 1})->Args({4, 1})->Args({5, 1})->Args({5, 0})->Iterations(900)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Processor time of the calling thread, in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StartupToTitleFrame(benchmark::State& state) {
    double cpu = 0.0;
    for (auto _ : state) {
        FreshPrefs("courtside-window-start");
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        {
            Engine engine;
            if (!OpenWindow(engine, state, kStartLevel)) return;
            StartupWrites startup("Start");  // as the desktop runner holds start-up's writes
            CloudPrefs::SetInt("FinishedTutorial", 1);
            if (!Load(state, "Start")) return;
            engine.Step(kFrame);
            startup.AfterFrame();
            if (!Load(state, "Hangar")) return;
            const int drawn = RenderModule::Get().framesRendered;
            while (RenderModule::Get().framesRendered == drawn) {
                engine.Step(kFrame);
                startup.AfterFrame();
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            cpu += ThreadCpuSeconds() - cpuStart;
            engine.SendApplicationQuit();
        }
    }
    state.counters["main_thread_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_StartupToTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HangarToCourtBase(benchmark::State& state) {
    FreshPrefs("courtside-window-switch");
    for (auto _ : state) {
        Engine engine;
        if (!OpenWindow(engine, state, kStartLevel)) return;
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
