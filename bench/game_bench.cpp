// Whole arcade games headless, as `courtside --headless --game Arcade` plays them (bench/ShippedGame.h):
// launch, versus sequence, play and the end screen. Reports the game's speed as a multiple of real
// time, instructions a frame of play (the play's instructions over its frames, jump ball to buzzer)
// beside instructions a frame of the whole game (all of its instructions over all of its frames),
// heap allocations per frame of play (the buzzer's frame apart) and the process's peak resident memory. CS_BENCH_FRAMES=N ends
// each game after N frames of play (a short run for callgrind). Where the processor's counter is
// refused, run it under callgrind: the profile's parts (launch, play, after) carry their frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <sys/resource.h>

#include "AllocationCounter.h"
#include "InstructionCounter.h"
#include "ShippedGame.h"

namespace cs::bench {

static void BM_ArcadeGameRobotFinger(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kLimit = 60 * 600;
    const int maxPlay = PlayFramesLimit(kLimit);
    double gameSeconds = 0.0, wallSeconds = 0.0, playFrames = 0.0, playAllocs = 0.0, buzzerFrameAllocs = 0.0, frames = 0.0;
    InstructionCounter instructions;
    uint64_t gameInstructions = 0, playInstructions = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            ShippedGame game(static_cast<uint32_t>(state.iterations()) + 1);
            if (!game.loaded()) {
                state.SkipWithError(game.error().c_str());
                return;
            }
            const uint64_t instructionsBefore = instructions.Read();
            size_t allocs = 0, buzzerAllocs = 0;
            while (game.frames < kLimit && game.playFrames < maxPlay && !game.Ended()) {
                const bool playing = game.Playing();
                const size_t before = AllocationCount();
                const uint64_t stepStart = playing ? instructions.Read() : 0;
                game.Step();
                if (playing) {
                    playInstructions += instructions.Read() - stepStart;
                    // The buzzer's frame saves the game's results (the database's own work): counted apart.
                    (game.Playing() ? allocs : buzzerAllocs) += AllocationCount() - before;
                }
            }
            gameInstructions += instructions.Read() - instructionsBefore;
            playAllocs += static_cast<double>(allocs);
            buzzerFrameAllocs += static_cast<double>(buzzerAllocs);
            playFrames += game.playFrames;
            frames += game.frames;
            gameSeconds += game.frames * ShippedGame::kFrame;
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
    state.counters["allocs_on_buzzer_frame"] = buzzerFrameAllocs / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (instructions.available()) {
        state.counters["instructions_per_frame_of_play"] = static_cast<double>(playInstructions) / playFrames;
        state.counters["instructions_per_frame_of_game"] = static_cast<double>(gameInstructions) / frames;
    }
    state.SetLabel("instructions_per_frame_of_play=" +
                   InstructionCounter::PerUnit(instructions.available(), playInstructions, playFrames) +
                   " instructions_per_frame_of_game=" +
                   InstructionCounter::PerUnit(instructions.available(), gameInstructions, frames));
}
BENCHMARK(BM_ArcadeGameRobotFinger)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A session of four arcade games in one world, as `courtside --headless --game Arcade --games 4
// --seed S` plays them (seeds S to S + 3, each game after the first from the end screen's replay):
// heap allocations in play of each game (the buzzer's frame apart), in all and per frame, and on the
// buzzer's frame, which saves all the game earned: the profile the save reads and writes grows from
// game to game, its allocations should not. The argument is S: 1 as the runner's default, then ten
// more sessions, whose games break backboards and start dunks at other moments of a session.
static void BM_ArcadeSessionOfFourGames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kGames = 4;
    constexpr int kLimit = 60 * 600;
    for (auto _ : state) {
        const auto start = Clock::now();
        const uint32_t first = static_cast<uint32_t>(state.range(0));
        ShippedGame game(first);
        if (!game.loaded()) {
            state.SkipWithError(game.error().c_str());
            return;
        }
        for (int g = 0; g < kGames; ++g) {
            if (g > 0) game.Replay(first + static_cast<uint32_t>(g));
            // The replay wipes the screen before it puts the last end screen away.
            bool lastEndScreenGone = !game.Ended();
            size_t allocs = 0, buzzer = 0;
            int playFrames = 0;
            for (int f = 0; f < kLimit && !(lastEndScreenGone && game.Ended()); ++f) {
                const bool playing = game.Playing();
                const size_t before = AllocationCount();
                game.Step();
                if (playing && game.Playing()) {
                    allocs += AllocationCount() - before;
                    ++playFrames;
                } else if (playing) {
                    buzzer = AllocationCount() - before;
                }
                if (!game.Ended()) lastEndScreenGone = true;
            }
            if (!game.Ended() || playFrames == 0) {
                state.SkipWithError(("game " + std::to_string(g + 1) + " of the session did not end").c_str());
                return;
            }
            const std::string n = std::to_string(g + 1);
            state.counters["allocs_in_play_game_" + n] = static_cast<double>(allocs);
            state.counters["allocs_per_frame_game_" + n] = static_cast<double>(allocs) / playFrames;
            state.counters["allocs_on_buzzer_frame_game_" + n] = static_cast<double>(buzzer);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_ArcadeSessionOfFourGames)->DenseRange(1, 41, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace cs::bench
