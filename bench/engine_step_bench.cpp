// One engine step with 1,000 behaviours, 100 of them with an Update; reports allocations per step.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace cs::bench {

// Update does next to nothing, so the measured time is mostly the engine's own work of stepping
// its behaviours.
class Ticker : public Behaviour {
    CS_COMPONENT(Ticker, Behaviour)
public:
    float value = 0.0f;
    void Update() override { value += Time::deltaTime; }
};
CS_REGISTER_COMPONENT(Ticker)

class Idle : public Behaviour {
    // Has no Update override, unlike Ticker.
    CS_COMPONENT(Idle, Behaviour)
};
CS_REGISTER_COMPONENT(Idle)

static void BM_EngineStep(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Object");
        // True for i = 0, 10, ... 990, which makes 100 Tickers and 900 Idles.
        if (i % 10 == 0)
            go->AddComponent<Ticker>();
        else
            go->AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // settle: Start, first Update pruning
    // Taken after the objects are created and settled, so their allocations stay out of the
    // difference.
    size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
    // Read once the loop is done; compare it with the 100 Tickers and the 1,000 behaviours to see
    // how far pruning went.
    state.counters["update_list"] = static_cast<double>(engine.updateListSize());
}
BENCHMARK(BM_EngineStep);

}  // namespace cs::bench
