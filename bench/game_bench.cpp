// Whole arcade games headless, as `courtside --headless --game Arcade` plays them: "Court Base" with
// the team's dressing, the game manager's own launch and versus sequence, four bot brains, the main
// player's through the robot finger on the on-screen controls. Reports the game's speed as a
// multiple of real time, heap allocations per frame of active play, instructions per frame over the
// whole game and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "AllocationCounter.h"
#include "InstructionCounter.h"
#include "foundation/CloudPrefs.h"
#include "menus/EndGameScreen.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "support/RobotFinger.h"

namespace cs::bench {

static std::string ContentFolder() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../content";
}

static bool EndScreenShown() {
    EndGameScreen* screen = EndGameScreen::Current();
    return screen && screen->Visible;
}

static void BM_ArcadeGameRobotFinger(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kLimit = 60 * 600;
    const std::string data = (std::filesystem::temp_directory_path() / "courtside-game-bench").string();
    double gameSeconds = 0.0, wallSeconds = 0.0, playFrames = 0.0, playAllocs = 0.0, frames = 0.0;
    InstructionCounter instructions;
    uint64_t gameInstructions = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        PlayerPrefs::SetDataFolder(data);
        const auto start = Clock::now();
        {
            Engine engine;
            Random::InitState(static_cast<uint32_t>(state.iterations()) + 1);
            ContentLibrary::Get().SetRoot(ContentFolder());
            engine.GetModule<InputModule>();
            engine.GetModule<RenderModule>().watched = false;  // as the headless game runner has it
            CloudPrefs::SetInt("GameType", static_cast<int>(GameType::Arcade));
            std::string error;
            if (!SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            RobotFinger finger;
            const uint64_t instructionsBefore = instructions.Read();
            // Allocations are counted over the frames of active play, from the jump ball to the buzzer.
            int played = 0, activeFrames = 0;
            size_t before = 0, allocs = 0;
            bool counting = false, counted = false;
            for (; played < kLimit && !EndScreenShown(); ++played) {
                const bool active = GameState::i()->GameActive;
                if (active && !counting && !counted) {
                    counting = true;
                    before = AllocationCount();
                } else if (!active && counting) {
                    counting = false;
                    counted = true;
                    allocs = AllocationCount() - before;
                }
                finger.Step();
                engine.Step(kFrame);
                activeFrames += counting;
            }
            if (counting) allocs = AllocationCount() - before;
            gameInstructions += instructions.Read() - instructionsBefore;
            playAllocs += static_cast<double>(allocs);
            playFrames += activeFrames;
            frames += played;
            gameSeconds += played * kFrame;
            finger.LiftAll();
            engine.SendApplicationQuit();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames_per_game"] = frames / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    state.counters["allocs_per_frame"] = playFrames > 0 ? playAllocs / playFrames : 0.0;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (instructions.available()) state.counters["instructions_per_frame"] = static_cast<double>(gameInstructions) / frames;
    state.SetLabel("instructions_per_frame=" + InstructionCounter::PerUnit(instructions.available(), gameInstructions, frames));
}
BENCHMARK(BM_ArcadeGameRobotFinger)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace cs::bench
