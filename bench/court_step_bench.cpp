// The real court ("Court Base" and its dressing "Court-1000") with the ball pool, both baskets and a
// shot always in flight: time and heap allocations per 0.02 s frame (one fixed step each).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BareCourt.h"
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"

namespace cs::bench {
namespace {

bool LoadCourt() {
    for (const char* name : {"AudioManager", "CharacterManager", "AnimationManager"}) {
        GameObject* made = Instantiate(ContentLibrary::Get().LoadTemplate(name));
        DontDestroyOnLoad(made);
    }
    HoldBackSceneManagers();
    std::string error;
    if (!SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) return false;
    BareCourt();
    return SceneManager::Get().LoadSceneNow("Court-1000", LoadSceneMode::Additive, error);
}

/// Keeps one machine shot in the air, alternating baskets and decided makes and misses.
class ShotFeeder {
public:
    void Step() {
        Ball* b = ball.get();
        if (b && b->IsShooting()) return;
        BallManager* pool = BallManager::i();
        if (b) pool->DespawnBall(b);
        const float side = (n % 2) ? -1.0f : 1.0f;
        Basket* target = side > 0 ? CourtManager::i()->RightBasket() : CourtManager::i()->LeftBasket();
        b = pool->CreateBall({side * 20.0f, 5.0f, (n % 3) * 4.0f - 4.0f}, 1000);
        b->Shoot(target, (n / 2) % 2 == 0, 0.0f);
        ball = b;
        ++n;
    }
    int shots() const { return n; }

private:
    Ref<Ball> ball;
    int n = 0;
};

}  // namespace

static void BM_CourtStepWithAShotInFlight(benchmark::State& state) {
    LogCapture quiet;
    Random::InitState(1);
    Engine engine;
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    if (!LoadCourt()) {
        state.SkipWithError("the court scene did not load");
        return;
    }
    GameState::i()->NewGame(GameType::Practice);
    ShotFeeder feeder;
    for (int i = 0; i < 600; ++i) {  // warm up: the pool's balls, trails and materials all used once
        feeder.Step();
        engine.Step(0.02f);
    }
    const size_t before = AllocationCount();
    const int shotsBefore = feeder.shots();
    int64_t steps = 0;
    for (auto _ : state) {
        feeder.Step();
        engine.Step(0.02f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
    state.counters["steps_per_shot"] =
        static_cast<double>(steps) / static_cast<double>(std::max(1, feeder.shots() - shotsBefore));
}
BENCHMARK(BM_CourtStepWithAShotInFlight)->Unit(benchmark::kMicrosecond);

// The same court between shots: four loose balls bouncing, their shadows and sounds; no events.
static void BM_CourtStepLooseBalls(benchmark::State& state) {
    LogCapture quiet;
    Random::InitState(1);
    Engine engine;
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    if (!LoadCourt()) {
        state.SkipWithError("the court scene did not load");
        return;
    }
    for (int i = 0; i < 4; ++i) BallManager::i()->CreateBall({-12.0f + i * 8.0f, 3.0f + i, 2.0f}, 1000);
    for (int i = 0; i < 300; ++i) engine.Step(0.02f);
    const size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        engine.Step(0.02f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_CourtStepLooseBalls)->Unit(benchmark::kMicrosecond);

}  // namespace cs::bench
