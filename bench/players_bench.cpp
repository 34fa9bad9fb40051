// Four players on the real court: the main player runs under a scripted joystick finger holding a
// ball, three stand in for bots. Time and heap allocations per frame, beside the same court empty.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "BareCourt.h"
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"

namespace cs::bench {

static std::string ContentFolder() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../content";
}

/// The court with the sound pool and the player managers; with players, an arcade roster under
/// the controls.
static bool BuildCourt(Engine& engine, bool players, std::string& error) {
    (void)engine;
    PlayerPrefs::SetDataFolder("/tmp/courtside-players-bench");
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(ContentFolder());
    engine.GetModule<InputModule>();
    InputFeed::Reset();
    GameObject* audio = GameObject::Create("AudioManager");
    DontDestroyOnLoad(audio);
    audio->AddComponent<AudioManager>();
    HoldBackSceneManagers();
    if (!SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) return false;
    BareCourt();
    if (!SceneManager::Get().LoadSceneNow("Court-1000", LoadSceneMode::Additive, error)) return false;
    for (const char* name : {"CharacterManager", "AnimationManager", "PlayerManager", "Controls"})
        Instantiate(ContentLibrary::Get().LoadTemplate(name));
    engine.Step(1.0f / 60.0f);
    if (!players) return true;
    GameState* gs = GameState::i();
    gs->GameType = GameType::Arcade;
    gs->SetGameActive(true);
    PlayerManager::i()->NewGame();
    CourtManager::i()->SetGameOn(true);
    Player* main = gs->MainPlayer().get();
    Controller::i()->SetMainPlayer(main);
    Controller::i()->SetAcceptsInput(true);
    engine.Step(1.0f / 60.0f);
    Controller::i()->Show(true);
    Ball* b = BallManager::i()->CreateBall(main->transform()->position() + Vector3{0, 3, 0}, 1000);
    b->Follow(main);
    InputFeed::TouchDown(1, {192.0f, 158.4f});
    return true;
}

static void RunFrames(benchmark::State& state, bool players) {
    Engine engine;
    std::string error;
    if (!BuildCourt(engine, players, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    auto step = [&] {
        // The finger circles the stick's centre, so the player runs round and round.
        const float a = static_cast<float>(frame++) * 0.05f;
        if (players) InputFeed::TouchMove(1, {192.0f + 60.0f * std::cos(a), 158.4f + 60.0f * std::sin(a)});
        engine.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) step();  // settle: starts, pools, first paths
    const size_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}

static void BM_CourtFrameEmpty(benchmark::State& state) { RunFrames(state, false); }
static void BM_CourtFrameFourPlayers(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_CourtFrameEmpty);
BENCHMARK(BM_CourtFrameFourPlayers);

}  // namespace cs::bench
