// Frames of a scene with 200 lit meshes, 30 text meshes (their text changing every frame) and one
// particle system: with the OpenGL backend at 1280x720 (run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1)
// and with the null backend. Reports frames per second and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextMesh.h"

namespace cs::bench {
namespace {

// Builds one scene and measures the same frame loop over it with two renderers. Each benchmark
// puts its RenderModule into the engine first, then RunFrames calls BuildScene, lets the scene
// settle and times the steps. BenchScene carries what the loop needs from the build: the text
// meshes to change and the strings to give them. Keeping the loop common means the two results
// differ by the renderer, not by the scene.
struct BenchScene {
    std::vector<TextMesh*> texts;
    // Made once during the build, so that composing strings adds no allocations to the measured
    // frames.
    std::array<std::string, 10> labels;
};

BenchScene BuildScene() {
    BenchScene s;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 12, -30});
    cam->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    // One material serves all 200 meshes.
    auto lit = std::make_shared<Material>(Shader::Find("VertexLit"));
    const PrimitiveType shapes[] = {PrimitiveType::Sphere, PrimitiveType::Cube, PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Mesh");
        // Twenty columns 2 apart from x -19 to 19, in ten rows from z 0 to 18; mesh 45 is in
        // column 5 of row 2, at x -9, z 4.
        go->transform()->SetPosition({static_cast<float>(i % 20) * 2 - 19, 0.5f, static_cast<float>(i / 20) * 2});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(shapes[i % 4]));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
    }
    // Gives "Score 1000" up to "Score 1333", all ten characters long, so a change of label alters
    // the digits but not the length of the text.
    for (size_t k = 0; k < s.labels.size(); ++k) s.labels[k] = "Score " + std::to_string(1000 + k * 37);
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("Label");
        // Six columns from x -15 to 15 and five rows from y 6 to 12.
        go->transform()->SetPosition({static_cast<float>(i % 6) * 6 - 15, 6 + static_cast<float>(i / 6) * 1.5f, 0});
        auto* t = go->AddComponent<TextMesh>();
        t->SetText(s.labels[0]);
        s.texts.push_back(t);
    }
    GameObject* sparks = GameObject::Create("Sparks");
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->emissionRate = 100;
    ps->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Additive")));
    return s;
}

void RunFrames(benchmark::State& state, Engine& engine) {
    BenchScene scene = BuildScene();
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // settle: particles reach their steady count
    size_t allocations = 0;  // counted inside the frames only, not in the benchmark's own loop
    int64_t frames = 0;
    for (auto _ : state) {
        size_t before = AllocationCount();
        const std::string& label = scene.labels[static_cast<size_t>(frames) % scene.labels.size()];
        for (TextMesh* t : scene.texts) t->SetText(label);
        engine.Step(1.0f / 60.0f);
        allocations += AllocationCount() - before;
        ++frames;
    }
    // A rate counter is divided by the benchmark's measured time: wall time for BM_RenderGl, which
    // asks for it, and processor time for BM_RenderNull.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Taken from the last frame alone, not averaged over the run.
    state.counters["draws_per_frame"] = static_cast<double>(RenderModule::Get().lastDrawCount);
}

void BM_RenderGl(benchmark::State& state) {
    Engine engine;
    WindowOptions o;
    // With vsync on, each frame could wait for the display's refresh and the rate would show that
    // instead of the cost of drawing.
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl) {
        state.SkipWithError(("no display: " + error).c_str());
        // After SkipWithError this loop runs no iterations.
        for (auto _ : state) {
        }
        return;
    }
    // The module takes ownership of the renderer and has to be in the engine before RunFrames
    // builds the scene.
    engine.AddModule(std::make_unique<RenderModule>(std::move(gl)));
    RunFrames(state, engine);
}
BENCHMARK(BM_RenderGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderNull(benchmark::State& state) {
    Engine engine;
    // No renderer is handed over here, unlike in BM_RenderGl; asking for the module is enough to
    // have it in place before the scene.
    engine.GetModule<RenderModule>();
    RunFrames(state, engine);
}
BENCHMARK(BM_RenderNull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cs::bench
