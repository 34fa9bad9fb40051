// A whole 150 s arcade game between four bots on the real court, headless at the fixed 1/60 s frame:
// wall time per game and per frame, heap allocations and instructions per frame after the first
// second of play, and the game's speed as a multiple of real time. CS_BENCH_FRAMES=N stops each game
// after N frames of that play (a short run for callgrind).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "BareCourt.h"
#include "InstructionCounter.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "presentation/AudioManager.h"
#include "support/ArcadeGame.h"

namespace cs::bench {

static std::string ContentFolder() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../content";
}

/// The court with the sound pool and the kept player managers, as the game holds them.
static bool BuildCourt(Engine& engine, std::string& error) {
    PlayerPrefs::SetDataFolder("/tmp/courtside-arcade-bench");
    Random::InitState(1);
    ContentLibrary::Get().SetRoot(ContentFolder());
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

static void BM_ArcadeGameFourBots(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr float kFrame = 1.0f / 60.0f;
    const char* limit = std::getenv("CS_BENCH_FRAMES");
    const int maxFrames = limit && std::atoi(limit) > 0 ? std::atoi(limit) : 60 * 170;
    double gameSeconds = 0.0, wallSeconds = 0.0, frames = 0.0, steadyFrames = 0.0, steadyAllocs = 0.0;
    InstructionCounter instructions;
    uint64_t steadyInstructions = 0;
    for (auto _ : state) {
        Engine engine;
        std::string error;
        if (!BuildCourt(engine, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        test::ArcadeGame game(engine, kFrame);
        const auto start = Clock::now();
        game.Start(true);
        game.StepSeconds(1.0f);
        const size_t before = AllocationCount();
        const uint64_t instructionsBefore = instructions.Read();
        int played = 0;
        while (!game.over && played < maxFrames) {
            game.Step(1);
            ++played;
        }
        steadyInstructions += instructions.Read() - instructionsBefore;
        steadyAllocs += static_cast<double>(AllocationCount() - before);
        steadyFrames += played;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        frames += played + 60.0;
        gameSeconds += (played + 60.0) * kFrame;
    }
    state.counters["frames_per_game"] = frames / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = 1e6 * wallSeconds / frames;
    state.counters["allocs_per_frame"] = steadyAllocs / steadyFrames;
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    if (instructions.available()) state.counters["instructions_per_frame"] = static_cast<double>(steadyInstructions) / steadyFrames;
    state.SetLabel("instructions_per_frame=" + InstructionCounter::PerUnit(instructions.available(), steadyInstructions, steadyFrames));
}
BENCHMARK(BM_ArcadeGameFourBots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace cs::bench
