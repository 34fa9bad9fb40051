// Four rigged players running the game's controller: time and heap allocations per animation step.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace cs::bench {

static std::string ContentFolder() {
    // The folder is found from the source path the compiler was given: /src/bench/x.cpp yields
    // /src/bench/../content. A relative path would resolve against the working directory.
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../content";
}

static void BM_AnimatePlayers(benchmark::State& state) {
    Engine engine;
    ContentLibrary::Get().SetRoot(ContentFolder());
    std::string error;
    auto controller = Assets::Load<AnimatorController>("controllers/Player.json", error);
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Animator*> players;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Player");
        go->AddComponent<HumanoidRig>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        // Starts at 1, so layer 0 keeps the weight it already has while the layers above it get
        // full weight.
        for (int layer = 1; layer < a->layerCount(); ++layer) a->SetLayerWeight(layer, 1.0f);
        // The players get speeds of 0.25, 0.5, 0.75 and 1.0, and just the first holds the ball, so
        // the four do not run on identical parameters.
        a->SetFloat("Speed", 0.25f * static_cast<float>(i + 1));
        a->SetBool("Has Ball", i == 0);
        players.push_back(a);
    }
    // One simulated second runs before the baseline is taken, which keeps set-up and first-step
    // allocations out of the figure.
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
    size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_AnimatePlayers);

}  // namespace cs::bench
