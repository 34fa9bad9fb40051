#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/ComponentType.h"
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


/// Has no Update of its own: its list entry goes after one visit.
class NoUpdate : public Behaviour {
    CS_COMPONENT(NoUpdate, Behaviour)
};
CS_REGISTER_CORE_COMPONENT(NoUpdate)

/// Updates until told to run the base Update (in its Update or later in the frame), which ends its
/// updating; a late quitter also disables or destroys itself right after.
class Quitter : public Behaviour {
    CS_COMPONENT(Quitter, Behaviour)
public:
    enum class Quit { Never, InUpdate, LateThenDisable, LateThenDestroy };
    Quit quit = Quit::Never;
    int updates = 0;
    void Update() override {
        ++updates;
        if (quit == Quit::InUpdate) Behaviour::Update();
    }
    void LateUpdate() override {
        if (quit != Quit::LateThenDisable && quit != Quit::LateThenDestroy) return;
        Behaviour::Update();
        if (quit == Quit::LateThenDisable)
            SetEnabled(false);
        else
            Destroy(gameObject());
    }
};
CS_REGISTER_CORE_COMPONENT(Quitter)

TEST(FrameOrder, UpdateListsKeepOnlyComponentsWithTheirOwnMoment) {
    TestWorld world;
    for (int i = 0; i < 3; ++i) GameObject::Create("Idle")->AddComponent<NoUpdate>();
    std::vector<Quitter*> q;
    for (int i = 0; i < 4; ++i) q.push_back(GameObject::Create("Q")->AddComponent<Quitter>());
    world.Step();
    EXPECT_EQ(world.engine().updateListSize(), 4u) << "the idle ones went after their first visit";

    q[1]->quit = Quitter::Quit::InUpdate;
    q[2]->quit = Quitter::Quit::LateThenDisable;
    q[3]->quit = Quitter::Quit::LateThenDestroy;
    Ref<Quitter> destroyed(q[3]);
    world.Step(3);
    EXPECT_EQ(q[0]->updates, 4);
    EXPECT_EQ(q[1]->updates, 2) << "its base Update in the second frame ended its updating";
    EXPECT_EQ(q[2]->updates, 2) << "disabled right after the base Update";
    EXPECT_EQ(destroyed.get(), nullptr);
    EXPECT_EQ(world.engine().updateListSize(), 1u);
    q[2]->SetEnabled(true);
    world.Step();
    EXPECT_EQ(q[2]->updates, 2) << "its class keeps no Update once the base one ran";
}
}  // namespace
}  // namespace cs::test
