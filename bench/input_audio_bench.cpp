// Input and audio steps in steady play: two fingers and held keys (virtual fingers) moving every
// frame, 20 looping sources on the null backend; reports allocations per step (goal 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"

namespace cs::bench {

// Feeds touches and keys through InputFeed by hand and lets each engine step consume them while
// the sources play on. InputFeed is reached through static calls rather than through the engine,
// so it is reset before the scene is built and again at the end. The allocation count is first
// read after ten warm-up steps, which keeps set-up out of the result.
static void BM_InputAndAudioStep(benchmark::State& state) {
    Engine engine;
    engine.GetModule<InputModule>();
    InputFeed::Reset();
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    // 22050 mono samples at 22050 Hz make a clip of one second, shared by all the sources.
    auto clip = AudioClip::Create("tone", 22050, 1, std::vector<int16_t>(22050, 100));
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition({static_cast<float>(i), 0, 5});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        // Alternates 0 and 1, so ten sources are flat and ten are fully positioned.
        s->spatialBlend = static_cast<float>(i % 2);
        s->Play();
    }
    InputFeed::TouchDown(1, {100, 100});
    InputFeed::TouchDown(2, {900, 100});
    InputFeed::Key(KeyCode::W, true);
    InputFeed::Key(KeyCode::K, true);
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        // Runs from 0 to 99 and starts again, keeping finger 1 between x 100 and 199 and finger 2
        // between y 100 and 199.
        float x = static_cast<float>(steps % 100);
        InputFeed::TouchMove(1, {100 + x, 100});
        InputFeed::TouchMove(2, {900, 100 + x});
        // Down on even steps and up on odd ones, so D changes state each step while W and K stay
        // held.
        InputFeed::Key(KeyCode::D, steps % 2 == 0);
        engine.Step(1.0f / 60.0f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
    InputFeed::Reset();
}
BENCHMARK(BM_InputAndAudioStep);

}  // namespace cs::bench
