// Frames of the real court ("Court Base" with its dressing "Court-1000") at 1280x720 with the OpenGL
// backend (run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1): four players, a ball on the court, the floor
// reflection where the level allows it and no HUD. One run per quality level, and at the highest
// level one run per image effect on the main camera and one with the reflection switched off, so each
// effect's share of the frame is the difference to the plain run. The window multisamples as the
// level's anti-aliasing asks, as the game's does. Reports frames per second and heap allocations per
// frame. With CS_SCREENSHOT_DIR set, the lowest and highest levels also write court-quality-N.png there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "presentation/CourtReflection.h"
#include "presentation/DesaturateEffect.h"
#include "presentation/OutlineEffect.h"
#include "presentation/VignetteEffect.h"
#include "simulation/BallManager.h"

namespace cs::bench {
namespace {

enum class Extra { None, NoReflection, Desaturate, Vignette, Outline };

bool LoadCourt(int level) {
    ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
    QualitySettings::SetQualityLevel(level);  // components read it when they are created
    // The court's own "Global Managers" make the audio, character and animation managers.
    std::string error;
    return SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error) &&
           SceneManager::Get().LoadSceneNow("Court-1000", LoadSceneMode::Additive, error);
}

void Populate() {
    const Vector3 spots[] = {{10, 0, -6}, {22, 0, 8}, {-8, 0, 4}, {30, 0, -10}};
    for (int i = 0; i < 4; ++i) {
        Player* p = CharacterManager::i()->InstantiatePlayer(1000 + i);
        if (!p) continue;
        p->transform()->SetPosition(spots[i]);
        p->SetTeamNum(i % 2);
        GameState::i()->AddPlayer(p, i == 0);
    }
    if (BallManager* balls = BallManager::i()) balls->CreateBall({16, 1, 0}, 1000);
}

void AddExtra(Extra extra) {
    Camera* main = Camera::main();
    if (!main) return;
    GameObject* go = main->gameObject();
    switch (extra) {
        case Extra::NoReflection:
            for (CourtReflection* r : FindObjectsOfType<CourtReflection>()) r->SetEnabled(false);
            break;
        case Extra::Desaturate: go->AddComponent<DesaturateEffect>(); break;
        case Extra::Vignette: go->AddComponent<VignetteEffect>(); break;
        case Extra::Outline: go->AddComponent<OutlineEffect>(); break;
        default: break;
    }
}

/// The level's anti-aliasing, which the game gives its window when it starts at that level.
int WindowSamplesAtLevel(int level) {
    std::string error;
    if (!QualitySettings::LoadFromContent(CS_CONTENT_DIR, error)) return 0;
    const auto& levels = QualitySettings::levels();
    return level >= 0 && level < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(level)].antiAliasing : 0;
}

void RunCourt(benchmark::State& state, int level, Extra extra) {
    Engine engine;
    WindowOptions o;
    o.vsync = false;
    o.samples = WindowSamplesAtLevel(level);
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl) {
        state.SkipWithError(("no display: " + error).c_str());
        for (auto _ : state) {
        }
        return;
    }
    engine.AddModule(std::make_unique<RenderModule>(std::move(gl)));
    if (!LoadCourt(level)) {
        state.SkipWithError("the court scenes did not load");
        for (auto _ : state) {
        }
        return;
    }
    Populate();
    AddExtra(extra);
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // settle: animation, pools and textures warm
    const char* shots = std::getenv("CS_SCREENSHOT_DIR");
    const int highest = static_cast<int>(QualitySettings::levels().size()) - 1;
    if (shots && extra == Extra::None && (level == 0 || level == highest)) {
        RenderModule::Get().RequestScreenshot(std::string(shots) + "/court-quality-" + std::to_string(level) + ".png");
        engine.Step(1.0f / 60.0f);
    }
    size_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        size_t before = AllocationCount();
        engine.Step(1.0f / 60.0f);
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["draws_per_frame"] = static_cast<double>(RenderModule::Get().lastDrawCount);
}

void BM_CourtAtLevel(benchmark::State& state) { RunCourt(state, static_cast<int>(state.range(0)), Extra::None); }
BENCHMARK(BM_CourtAtLevel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CourtHighestWith(benchmark::State& state) {
    const int highest = static_cast<int>(QualitySettings::levels().size()) - 1;
    RunCourt(state, highest, static_cast<Extra>(state.range(0)));
}
// 1: reflection off, 2: desaturate, 3: vignette, 4: outline (with the depth-normals texture).
BENCHMARK(BM_CourtHighestWith)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cs::bench
