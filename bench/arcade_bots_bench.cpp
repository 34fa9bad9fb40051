// The play of an arcade game between four bot brains (the main player's through the robot finger),
// headless at the fixed 1/60 s frame:
// - BM_ArcadeGameFourBots: the game as it ships (bench/ShippedGame.h), over the whole of its play,
//   jump ball to buzzer: wall time, instructions per frame of play, heap allocations per frame of play
//   (the buzzer's frame, which saves the results, counted apart), and the game's speed as a multiple
//   of real time;
// - BM_BareCourtFourBots: the court alone (no HUD, controls or dunk bars, a game started by the test
//   harness, every player a bot), for the share of the court and the players.
// CS_BENCH_FRAMES=N stops each game after N frames of play (a short run for callgrind).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "BareCourt.h"
#include "InstructionCounter.h"
#include "ShippedGame.h"
#include "presentation/AudioManager.h"
#include "support/ArcadeGame.h"

namespace cs::bench {

using Clock = std::chrono::steady_clock;

struct PlayFigures {
    double gameSeconds = 0.0, wallSeconds = 0.0, frames = 0.0, allocs = 0.0, buzzerAllocs = 0.0;
    uint64_t instructions = 0;
    bool buzzerApart = false;  ///< the buzzer's frame counted apart from play's allocations

    void Report(benchmark::State& state, bool counted) const {
        const double games = static_cast<double>(state.iterations());
        state.counters["frames_per_game"] = frames / games;
        state.counters["us_per_frame"] = 1e6 * wallSeconds / frames;
        // The buzzer's frame saves the game's results (the database's own work): counted apart.
        state.counters["allocs_per_frame"] = allocs / frames;
        if (buzzerApart) state.counters["allocs_on_buzzer_frame"] = buzzerAllocs / games;
        state.counters["x_realtime"] = gameSeconds / wallSeconds;
        if (counted) state.counters["instructions_per_frame_of_play"] = static_cast<double>(instructions) / frames;
        state.SetLabel("instructions_per_frame_of_play=" + InstructionCounter::PerUnit(counted, instructions, frames));
    }
};

static void BM_ArcadeGameFourBots(benchmark::State& state) {
    const int maxPlay = PlayFramesLimit(60 * 600);
    PlayFigures figures;
    figures.buzzerApart = true;
    InstructionCounter instructions;
    for (auto _ : state) {
        ShippedGame game(1);
        if (!game.loaded()) {
            state.SkipWithError(game.error().c_str());
            return;
        }
        while (!game.Playing() && !game.Ended() && game.frames < 60 * 60) game.Step();  // launch and versus
        const size_t allocsBefore = AllocationCount();
        const uint64_t instructionsBefore = instructions.Read();
        const auto start = Clock::now();
        const int before = game.playFrames;
        size_t buzzerAllocs = 0;
        while (game.Playing() && game.playFrames - before < maxPlay) {
            const size_t frameStart = AllocationCount();
            game.Step();
            if (!game.Playing()) buzzerAllocs += AllocationCount() - frameStart;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        figures.instructions += instructions.Read() - instructionsBefore;
        figures.allocs += static_cast<double>(AllocationCount() - allocsBefore - buzzerAllocs);
        figures.buzzerAllocs += static_cast<double>(buzzerAllocs);
        const int played = game.playFrames - before;
        state.SetIterationTime(wall);
        figures.wallSeconds += wall;
        figures.frames += played;
        figures.gameSeconds += played * ShippedGame::kFrame;
    }
    figures.Report(state, instructions.available());
}
BENCHMARK(BM_ArcadeGameFourBots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

/// The court with the sound pool and the kept player managers, as the game holds them.
static bool BuildBareCourt(Engine& engine, std::string& error) {
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    engine.GetModule<InputModule>();
    engine.GetModule<RenderModule>().watched = false;  // a headless game: nobody sees its frames
    GameObject* audio = GameObject::Create("AudioManager");
    DontDestroyOnLoad(audio);
    audio->AddComponent<AudioManager>();
    for (const char* name : {"CharacterManager", "AnimationManager", "PlayerManager"})
        DontDestroyOnLoad(Instantiate(ContentLibrary::Get().LoadTemplate(name)));
    HoldBackSceneManagers();
    if (!SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) return false;
    BareCourt();
    if (!SceneManager::Get().LoadSceneNow("Court-1000", LoadSceneMode::Additive, error)) return false;
    engine.Step(1.0f / 60.0f);
    return true;
}

static void BM_BareCourtFourBots(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    const int maxFrames = PlayFramesLimit(60 * 170);
    PlayFigures figures;
    InstructionCounter instructions;
    for (auto _ : state) {
        test::TempFolder data;
        PlayerPrefs::SetDataFolder(data.path());
        {
            Engine engine;
            std::string error;
            if (!BuildBareCourt(engine, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            test::ArcadeGame game(engine, kFrame);
            const auto start = Clock::now();
            game.Start(true);
            const size_t allocsBefore = AllocationCount();
            const uint64_t instructionsBefore = instructions.Read();
            int played = 0;
            while (!game.over && played < maxFrames) {
                game.Step(1);
                ++played;
            }
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            figures.instructions += instructions.Read() - instructionsBefore;
            figures.allocs += static_cast<double>(AllocationCount() - allocsBefore);
            state.SetIterationTime(wall);
            figures.wallSeconds += wall;
            figures.frames += played;
            figures.gameSeconds += played * kFrame;
        }
        PlayerPrefs::Close();
    }
    figures.Report(state, instructions.available());
}
BENCHMARK(BM_BareCourtFourBots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace cs::bench
