// The in-game HUD over the real court: the header shown with the game clock counting, and the same
// with a basket's flying text made every second. Time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BareCourt.h"
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/CourtManager.h"
#include "ui/FlyingTextManager.h"
#include "ui/UIManager.h"

namespace cs::bench {

// Both benchmarks go through RunFrames, which owns a fresh Engine, has BuildHud load the scenes
// and start an arcade game in it, and then times single steps of 1/60 s. Its flag only decides
// whether a step may also ask for a flying text. BuildHud depends on its order: templates and
// scenes come first, then one engine step, and only then are the managers reached through their
// i() accessors. A scene that fails to load comes back as a null player with the reason in error,
// and the run is skipped.
static std::string ContentFolder() {
    std::string here = __FILE__;
    // Cuts the file name off the path the compiler recorded, so "/src/bench/hud_bench.cpp" gives
    // "/src/bench/../content".
    return here.substr(0, here.find_last_of('/')) + "/../content";
}

static Player* BuildHud(Engine& engine, std::string& error) {
    PlayerPrefs::SetDataFolder("/tmp/courtside-hud-bench");
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(ContentFolder());
    engine.GetModule<InputModule>();
    // The managers are marked to outlive scene changes because "Court Base" is loaded below in
    // Single mode, which replaces what was loaded before.
    for (const char* name : {"AudioManager", "CharacterManager", "AnimationManager", "UIManager", "FlyingTextManager"})
        DontDestroyOnLoad(Instantiate(ContentLibrary::Get().LoadTemplate(name)));
    HoldBackSceneManagers();
    if (!SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) return nullptr;
    BareCourt();
    if (!SceneManager::Get().LoadSceneNow("Court-1000", LoadSceneMode::Additive, error)) return nullptr;
    for (const char* name : {"HUD", "Controls", "DunkBars"}) Instantiate(ContentLibrary::Get().LoadTemplate(name));
    engine.Step(1.0f / 60.0f);
    GameState* gs = GameState::i();
    gs->NewGame(GameType::Arcade);
    Player* main = CharacterManager::i()->InstantiatePlayer(1000);
    gs->AddPlayer(main, true);
    main->SetTeamNum(0);
    gs->SetGameActive(true);
    CourtManager* court = CourtManager::i();
    court->SetGameOn(true);
    court->SetGameClock(150.0f);
    court->SetGameClockActive(true);
    UIManager::i()->ShowControls();
    return main;
}

static void RunFrames(benchmark::State& state, bool texts) {
    Engine engine;
    std::string error;
    Player* main = BuildHud(engine, error);
    if (!main) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    auto step = [&] {
        // The count runs on from the settling frames: texts are made at frames 0, 60, 120 and 180
        // there, and the first timed frame, 240, makes one too.
        if (texts && frame % 60 == 0) FlyingTextManager::i()->CreateText(main, 2, 0);
        ++frame;
        engine.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 240; ++i) step();  // settle: starts, the header's slide, every text kind once
    const size_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    // The right side is evaluated before the left, so the new counter entry's own allocation is
    // not counted.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}

static void BM_HudFrame(benchmark::State& state) { RunFrames(state, false); }
static void BM_HudFrameWithFlyingTexts(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_HudFrame);
BENCHMARK(BM_HudFrameWithFlyingTexts);

}  // namespace cs::bench
