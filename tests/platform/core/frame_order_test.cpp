#include <gtest/gtest.h>

#include "Probe.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class RecordingModule : public EngineModule {
public:
    void PollInput() override { Trace().push_back("input"); }
    void FixedStep(float) override { Trace().push_back("physics"); }
    void Animate(float) override { Trace().push_back("animation"); }
    void Render() override { Trace().push_back("render"); }
    void EndFrame() override { Trace().push_back("endframe"); }
};

Routine Everywhere(Probe* p) {
    co_await NextFrame();
    Trace().push_back("routine");
    co_await WaitForFixedUpdate();
    Trace().push_back("routine.fixed");
    co_await WaitForEndOfFrame();
    Trace().push_back("routine.endOfFrame");
    Destroy(p->gameObject());
}

TEST(FrameOrder, OneStepRunsEveryMomentInTheDocumentedOrder) {
    TestWorld world;
    world.engine().AddModule(std::make_unique<RecordingModule>());
    Probe::nextLabel = std::string("p");  // (a literal here trips a false -Wrestrict in GCC 12)
    Probe* p = GameObject::Create("P")->AddComponent<Probe>();
    world.frameDelta = 0.02f;  // exactly one fixed step a frame
    world.Step();              // Start and first moments
    p->StartRoutine(Everywhere(p));
    Trace().clear();
    world.Step();
    world.Step();
    const std::vector<std::string> expected = {
        // frame 1: the routine resumes after Update
        "input", "p.FixedUpdate", "physics", "p.Update", "routine", "animation", "p.LateUpdate", "render",
        "endframe",
        // frame 2: fixed-step wait resumes after physics; end-of-frame wait after render; destroy at the end
        "input", "p.FixedUpdate", "physics", "routine.fixed", "p.Update", "animation", "p.LateUpdate", "render",
        "routine.endOfFrame", "p.OnDisable", "p.OnDestroy", "endframe"};
    EXPECT_EQ(Trace(), expected);
}

}  // namespace
}  // namespace cs::test
