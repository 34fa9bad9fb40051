// The online match: reading one message body (the checked reader, per message), the bytes each
// player sends per second of a Shootout played by robot fingers on two worlds joined in memory, and
// how far apart the two shared clocks read after the synchronisation (B's world started 5 s after A's;
// 5 ms each way on the in-memory link, or the loopback through a room server over ENet).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "AllocationCounter.h"
#include "online/NetworkTime.h"
#include "online/OnlineMessages.h"
#include "platform/core/Time.h"
#include "platform/services/EnetRooms.h"
#include "support/OnlinePair.h"

namespace cs::bench {

static void BM_ReadPlayerUpdate(benchmark::State& state) {
    const std::vector<uint8_t> body =
        WritePacket(PlayerUpdatePacket{3.5f, 2, 11.0f, {1, 0, 2}, Quaternion{0, 0.6f, 0, 0.8f}, {1, 0, 0}});
    for (auto _ : state) {
        PlayerUpdatePacket m;
        benchmark::DoNotOptimize(ReadPacket(body, m));
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadPlayerUpdate);

static void BM_ReadShootRelease(benchmark::State& state) {
    const std::vector<uint8_t> body = WritePacket(ShootReleasePacket{8.0f, 2, 1, -0.04f, {2, 5}});
    for (auto _ : state) {
        ShootReleasePacket m;
        benchmark::DoNotOptimize(ReadPacket(body, m));
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadShootRelease);

static void BM_ShootoutTraffic(benchmark::State& state) {
    for (auto _ : state) {
        test::OnlinePair pair(test::OnlinePair::Options{.link = {.delaySeconds = 0.005f}, .startGap = 5.0f});
        pair.OpenTitles();
        pair.PressShootout();
        if (!pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f)) {
            state.SkipWithError("the match did not start");
            return;
        }
        const double apart = std::fabs(pair.a->In([] { return NetworkTime::Time(); }) -
                                       pair.b->In([] { return NetworkTime::Time(); }));
        const size_t a0 = pair.a->sent->bytesSent, b0 = pair.b->sent->bytesSent;
        pair.a->playing = pair.b->playing = true;
        const size_t allocsBefore = AllocationCount();
        pair.Run(60.0f);
        // One frame steps both worlds.
        state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocsBefore) / (60.0 * 60.0);
        state.counters["bytes_per_s_per_player"] =
            static_cast<double>((pair.a->sent->bytesSent - a0) + (pair.b->sent->bytesSent - b0)) / 2.0 / 60.0;
        state.counters["clock_sync_error_ms"] = apart * 1000.0;
    }
}
BENCHMARK(BM_ShootoutTraffic)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same synchronisation through a room server over ENet on 127.0.0.1 (hosted by A's world on a
// free port), half a millisecond of wall time after each side's frame so the sockets keep up. Both
// worlds read real time from the monotonic clock, as the desktop game does, and the two shared
// clocks are read one right after the other as soon as both sides have settled the sync.
static void BM_ClockSyncOverLoopback(benchmark::State& state) {
    for (auto _ : state) {
        uint16_t port = 0;
        auto hosting = [&]() -> std::unique_ptr<Rooms> {
            auto rooms = std::make_unique<EnetRooms>();
            std::string error;
            if (rooms->StartHosting(0, error, "127.0.0.1")) port = rooms->settings().port;
            return rooms;
        };
        auto joining = [&]() -> std::unique_ptr<Rooms> {
            EnetRoomsSettings settings;
            settings.port = port;
            return std::make_unique<EnetRooms>(settings);
        };
        test::OnlinePair pair(test::OnlinePair::Options{}, hosting, joining);
        // Half a millisecond after each side's frame, as two copies each pause between their own:
        // a message either way waits out one pause before the other side polls.
        auto pause = [] { std::this_thread::sleep_for(std::chrono::microseconds(500)); };
        pair.betweenSides = pause;
        pair.betweenFrames = pause;
        if (port == 0) {
            state.SkipWithError("no free port to host on");
            return;
        }
        pair.a->world->StepSeconds(5.0f);  // A's clock runs 5 s ahead of B's
        pair.a->In([] { Time::UseWallClock(); });
        pair.b->In([] { Time::UseWallClock(); });
        pair.OpenTitles();
        pair.PressShootout();
        auto synced = [](test::OnlineSide& side) { return side.In([] { return NetworkTime::clockSyncIsComplete.value(); }); };
        if (!pair.RunUntil([&] { return synced(*pair.a) && synced(*pair.b); }, 60.0f)) {
            state.SkipWithError("the clocks did not synchronise over the loopback");
            return;
        }
        const double apart = std::fabs(pair.a->In([] { return NetworkTime::Time(); }) -
                                       pair.b->In([] { return NetworkTime::Time(); }));
        state.counters["clock_sync_error_ms"] = apart * 1000.0;
        state.counters["offset_s"] = pair.b->In([] { return NetworkTime::usedClockDeltaF.value(); }) -
                                     pair.a->In([] { return NetworkTime::usedClockDeltaF.value(); });
        pair.a->In([] { MultiplayerManager::i()->LeaveMatch(); });
        pair.Step(5);
    }
}
BENCHMARK(BM_ClockSyncOverLoopback)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace cs::bench
