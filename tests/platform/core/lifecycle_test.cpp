/*
 * Checks the order and number of lifecycle calls that components receive through loading,
 * activation, cloning, frames and destruction, along with time, object lookup and component
 * memory. Probes append "label.Moment" lines to the shared Trace(), and a test compares them with
 * the exact list it expects. The usual pattern is to set up objects, clear the trace, act or step
 * the world, then compare. Probe hooks run inside the recorded moment, which lets a test change
 * the hierarchy in the middle of a wake or an update.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Probe.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each one gets its own world. The trace is a
// static that outlives them, hence the clearing in SetUp, which runs after the world is built.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Trace().clear(); }
    Probe* AddProbe(GameObject* go, const std::string& label) {
        // Must be set before AddComponent: the Probe constructor takes it and empties it, so
        // Awake, which runs inside AddComponent, already records under this label. An empty label
        // leaves the default "probe".
        Probe::nextLabel = label;
        return go->AddComponent<Probe>();
    }
    TestWorld world;
};

TEST_F(Lifecycle, LoadWakesInHierarchyOrderAndStartsBeforeFirstUpdate) {
    ASSERT_TRUE(world.Load("Lifecycle"));
    EXPECT_EQ(Trace(), (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "other.Awake",
                              "other.OnEnable"}));
    Trace().clear();
    world.Step();
    // Moments go phase by phase over all objects: every Start, then every Update, then every
    // LateUpdate. FixedUpdate is filtered out because how often it runs depends on the frame's
    // length.
    EXPECT_EQ(TraceWithout({"FixedUpdate"}),
              (Lines{"root.Start", "child.Start", "other.Start", "root.Update", "child.Update", "other.Update",
                     "root.LateUpdate", "child.LateUpdate", "other.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsInSceneSleepUntilActivated) {
    ASSERT_TRUE(world.Load("Lifecycle"));
    // Holds Root, the active parent. GameObject::Find skips inactive objects, so the sleeping
    // child is reached through the parent's transform.
    GameObject* hidden = GameObject::Find("Root");
    ASSERT_NE(hidden, nullptr);
    Transform* t = hidden->transform()->Find("Hidden");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->gameObject()->activeInHierarchy());
    Trace().clear();
    t->gameObject()->SetActive(true);
    // No Step in between: both moments run inside SetActive.
    EXPECT_EQ(Trace(), (Lines{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(Lifecycle, AddComponentRunsAwakeAndOnEnableBeforeReturningAndStartAfter) {
    GameObject* go = GameObject::Create("Host");
    AddProbe(go, "a");
    EXPECT_EQ(Trace(), (Lines{"a.Awake", "a.OnEnable"}));
    Trace().clear();
    world.Step();
    EXPECT_EQ(TraceWithout({"FixedUpdate", "LateUpdate"}), (Lines{"a.Start", "a.Update"}));
}

TEST_F(Lifecycle, AddComponentInsideAwakeWakesTheNewComponentAtOnce) {
    GameObject* go = GameObject::Create("Host");
    auto* first = go->AddComponent<Probe>();
    (void)first;
    Trace().clear();
    GameObject* other = GameObject::Create("Other");
    // Kept inactive so that AddProbe does not wake the probe yet, which leaves time to set its
    // onAwake hook.
    other->SetActive(false);
    auto* outer = AddProbe(other, "outer");
    outer->onAwake = [this](Probe& p) { AddProbe(p.gameObject(), "inner"); };
    other->SetActive(true);
    // A probe records its moment before it runs the hook, so outer.Awake comes first. The inner
    // probe then wakes completely inside that hook, before outer gets its OnEnable.
    EXPECT_EQ(Trace(), (Lines{"outer.Awake", "inner.Awake", "inner.OnEnable", "outer.OnEnable"}));
}

// A child that its parent's Awake moves to the scene root (a rack's shadow does) or under another
// active object is off the parent's waking: it wakes where it now stands, before the parent's OnEnable.
TEST_F(Lifecycle, AChildMovedOutOfItsParentWhileTheParentWakesWakesWhereItNowStands) {
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // The cast gives both list elements the same type; a bare nullptr beside a Transform* would
    // not deduce. Null stands for the scene root.
    for (Transform* to : {static_cast<Transform*>(nullptr), elsewhere->transform()}) {
        GameObject* parent = GameObject::Create("Parent");
        parent->SetActive(false);
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        Probe* moved = AddProbe(child, "child");
        // Added after the child's probe, yet expected to wake first: waking follows the hierarchy,
        // not the order of creation.
        Probe* mover = AddProbe(parent, "parent");
        mover->onAwake = [child, to](Probe&) { child->transform()->SetParent(to); };
        Trace().clear();
        parent->SetActive(true);
        EXPECT_EQ(Trace(), (Lines{"parent.Awake", "child.Awake", "child.OnEnable", "parent.OnEnable"}))
            << (to ? "under another object" : "at the root");
        EXPECT_TRUE(moved->isActiveAndEnabled());
        Trace().clear();
        world.Step();
        // Start follows the order in which the probes were enabled, so the child comes first. In
        // the second round the first round's probes still run, but they have started already and
        // add only lines that the filter drops.
        EXPECT_EQ(TraceWithout({"FixedUpdate", "LateUpdate", "Update"}), (Lines{"child.Start", "parent.Start"}));
    }
}

TEST_F(Lifecycle, DeactivationAndReactivationNeverRepeatAwakeOrStart) {
    GameObject* go = GameObject::Create("Host");
    AddProbe(go, "a");
    world.Step();
    Trace().clear();
    go->SetActive(false);
    world.Step();
    go->SetActive(true);
    world.Step();
    // Covers all three calls since the clearing: the inactive frame adds nothing, and coming back
    // gives OnEnable and Update without a second Awake or Start.
    EXPECT_EQ(TraceWithout({"FixedUpdate", "LateUpdate"}), (Lines{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(Lifecycle, DisabledComponentGetsAwakeButNotStartUntilEnabled) {
    GameObject* go = GameObject::Create("Host");
    go->SetActive(false);
    auto* p = AddProbe(go, "a");
    p->SetEnabled(false);
    go->SetActive(true);
    world.Step();
    // Awake depends on the object being active, not on the component being enabled; OnEnable and
    // Start need both.
    EXPECT_EQ(TraceWithout({"FixedUpdate", "LateUpdate"}), (Lines{"a.Awake"}));
    Trace().clear();
    p->SetEnabled(true);
    world.Step();
    EXPECT_EQ(TraceWithout({"FixedUpdate", "LateUpdate"}), (Lines{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, ComponentsAddedAfterOthersWereDestroyedTakeTheirMemoryAgain) {
    if (!ComponentPool::pooling()) GTEST_SKIP() << "sanitizer builds take every component from the heap";
    GameObject* go = GameObject::Create("Tweened");
    std::vector<Probe*> live;
    // Tweens in play: added, run a frame, destroyed at their end; more at once than the pool kept free.
    auto addMany = [&] {
        for (int i = 0; i < 1000; ++i) live.push_back(AddProbe(go, "tween"));
        // Gives the new probes a frame of life, and in destroyAll the Step is what carries out the
        // deferred destruction.
        world.Step();
    };
    auto destroyAll = [&] {
        for (Probe* p : live) Destroy(p);
        // The pointers dangle once the Step below has destroyed the probes, so they are dropped
        // here.
        live.clear();
        world.Step();
    };
    const size_t before = ComponentPool::slabsMade();
    addMany();
    EXPECT_GT(ComponentPool::slabsMade(), before) << "components live in the pool's slabs";
    destroyAll();
    // Taken after one full round, when the blocks of 1000 destroyed probes are free. Three more
    // rounds of the same size must then fit without a new slab.
    const size_t slabs = ComponentPool::slabsMade();
    for (int round = 0; round < 3; ++round) {
        addMany();
        destroyAll();
    }
    EXPECT_EQ(ComponentPool::slabsMade(), slabs) << "the destroyed ones' blocks served";
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("Host");
    auto* p = AddProbe(go, "a");
    world.Step();
    Trace().clear();
    Ref<GameObject> ref(go);
    p->onUpdate = [](Probe& self) { Destroy(self.gameObject()); };
    world.Step();
    // Destroy is called during Update, yet LateUpdate of the same frame still runs before
    // OnDisable and OnDestroy.
    EXPECT_EQ(TraceWithout({"FixedUpdate"}), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAParentDisablesTheWholeTreeBeforeAnyOnDestroy) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    AddProbe(parent, "parent");
    AddProbe(child, "child");
    Trace().clear();
    Destroy(parent);
    world.Step();
    // Two passes over the tree, each parent first: everything is disabled before anything is
    // destroyed, so an OnDestroy never meets a child that is still enabled.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate", "FixedUpdate"}),
              (Lines{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("Host");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.45 s is short of the 0.5 s delay, and the next 0.1 s brings the total to 0.55 s. The
    // margin of 0.05 s on each side absorbs rounding to whole frames.
    world.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InstantiateClonesFieldsAddsCloneSuffixAndWakesBeforeReturning) {
    GameObject* original = GameObject::Create("Ball");
    AddProbe(original, "orig");
    Trace().clear();
    GameObject* clone = Instantiate(original, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(clone->name(), "Ball(Clone)");
    EXPECT_EQ(clone->transform()->position(), (Vector3{1, 2, 3}));
    ASSERT_NE(clone->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(clone->GetComponent<Probe>()->label, "orig");
    // The clone's probe is constructed with the label "probe", so seeing "orig" here shows that
    // fields are copied before Awake runs.
    EXPECT_EQ(Trace(), (Lines{"orig.Awake", "orig.OnEnable"}));
}

// A component's name is its object's, through a rename, a clone and a rename by the component.
TEST_F(Lifecycle, AComponentsNameIsItsObjectsNameWhoeverRenamesIt) {
    GameObject* go = GameObject::Create("Floating Dunk Bar");
    Probe* probe = AddProbe(go, "p");
    EXPECT_EQ(probe->name(), "Floating Dunk Bar");
    go->SetName("Floating Dunk Bar (Teammate)");
    EXPECT_EQ(probe->name(), "Floating Dunk Bar (Teammate)");
    EXPECT_EQ(go->transform()->name(), "Floating Dunk Bar (Teammate)");
    GameObject* clone = Instantiate(go);
    // The suffix goes onto the name the original has now, not the one it was created with. From
    // then on the names are separate, so the later rename to "Bar" leaves the clone's alone.
    EXPECT_EQ(clone->GetComponent<Probe>()->name(), "Floating Dunk Bar (Teammate)(Clone)");
    probe->SetName("Bar");
    EXPECT_EQ(go->name(), "Bar");
    EXPECT_EQ(probe->name(), "Bar");
    EXPECT_EQ(clone->name(), "Floating Dunk Bar (Teammate)(Clone)");
}

TEST_F(Lifecycle, FixedStepsRunBeforeUpdateAsManyAsTimeAsks) {
    GameObject* go = GameObject::Create("Host");
    AddProbe(go, "a");
    Trace().clear();
    world.frameDelta = 0.05f;  // 2.5 fixed steps a frame
    world.Step(2);
    // With a fixed step of 0.02 s, the first frame's 0.05 s pays for two steps and leaves 0.01 s.
    // The second frame then has 0.06 s, enough for three.
    EXPECT_EQ(Trace(), (Lines{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                              "a.FixedUpdate", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, TimeScaleSlowsScaledTimeOnly) {
    Time::timeScale = 0.5f;
    // Sixty frames of 1/60 s make one real second, which at scale 0.5 is half a second of scaled
    // time.
    world.Step(60);
    EXPECT_NEAR(Time::time, 0.5, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0, 1e-4);
    Time::timeScale = 0.0f;
    world.Step();
    // A scale of zero does not last: after a frame it reads above zero again.
    EXPECT_GT(Time::timeScale, 0.0f);
}

// Fixed frames read the frame's real time, so runs repeat; on the wall clock real time moves between
// frames too, continuing from where the frames had it.
TEST_F(Lifecycle, RealTimeReadNowFollowsTheFramesOrTheWallClock) {
    world.Step(30);
    EXPECT_EQ(Time::RealtimeNow(), Time::realtimeSinceStartup.value());
    // Wall time passes here without a frame, and the reading must not move.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(Time::RealtimeNow(), Time::realtimeSinceStartup.value());
    Time::UseWallClock();
    const double start = Time::RealtimeNow();
    // Thirty frames of 1/60 s gave 0.5 s, and the wall clock carries on from there instead of
    // restarting at zero. The tolerance allows for time spent between the calls.
    EXPECT_NEAR(start, 0.5, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_GE(Time::RealtimeNow() - start, 0.003);
}

TEST_F(Lifecycle, DontDestroyOnLoadKeepsObjectsAcrossSingleLoads) {
    ASSERT_TRUE(world.Load("Lifecycle"));
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept), rootRef(GameObject::Find("Root"));
    ASSERT_TRUE(world.Load("Lifecycle"));
    EXPECT_TRUE(keptRef);
    // The same scene is loaded again, so a Root exists by name afterwards; the dead handle shows
    // that it is a new object and not the old one kept.
    EXPECT_FALSE(rootRef);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
}

TEST_F(Lifecycle, DontDestroyOnLoadOnAChildWarnsAndKeepsNothing) {
    ASSERT_TRUE(world.Load("Lifecycle"));
    Ref<GameObject> child(GameObject::Find("Root/Child")), root(GameObject::Find("Root"));
    DontDestroyOnLoad(child.get());
    EXPECT_EQ(world.log().Count("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects."), 1);
    EXPECT_EQ(child->transform()->parent(), root->transform()) << "the child stays where it was";
    // Loading another scene shows that the refused call had no effect: the child goes away
    // together with its root.
    ASSERT_TRUE(world.Load("Plain"));
    EXPECT_FALSE(child);
    EXPECT_FALSE(root);
}

TEST_F(Lifecycle, ARootKeptInItsAwakeLeavesTheRestOfTheSceneWaking) {
    ASSERT_TRUE(world.Load("KeptInAwake"));
    // The first root leaves the scene's roots while the load is still waking them. If that shifted
    // the walk, "second" would be missing here.
    EXPECT_EQ(Trace(), (Lines{"kept.Awake", "kept.OnEnable", "second.Awake", "second.OnEnable", "third.Awake",
                              "third.OnEnable"}));
}

TEST_F(Lifecycle, FindsByNamePathAndTagOnlyAmongActiveObjects) {
    ASSERT_TRUE(world.Load("Lifecycle"));
    EXPECT_NE(GameObject::Find("Root/Child"), nullptr);
    // A bare name matches at any depth, while a name with slashes is followed as a path.
    EXPECT_NE(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "Other");
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u);
    // Passing true adds inactive objects, here the probe on Hidden, to the three active ones.
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 4u);
}

TEST_F(Lifecycle, FindsComponentsByTypeAsTheyAreAddedClonedAndDestroyed) {
    auto count = [] { return FindObjectsOfType<Probe>(true).size(); };
    GameObject* dormant = Engine::Current().CreateTemplateObject("Dormant");
    AddProbe(dormant, "template");
    // Template objects stay out of the search even when inactive ones are asked for; only the
    // instance made from it is found.
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
    GameObject* go = Instantiate(dormant);
    Probe* probe = go->GetComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), probe);
    EXPECT_EQ(FindObjectOfType<Behaviour>(), probe);  // by a base class
    GameObject* clone = Instantiate(go);
    EXPECT_EQ(count(), 2u);
    // Destroys only the component. Its object lives on without a probe, so the search has to move
    // on to the clone's.
    Destroy(probe);
    world.Step();
    EXPECT_EQ(FindObjectOfType<Probe>(), clone->GetComponent<Probe>());
    Destroy(clone);
    world.Step();
    EXPECT_EQ(count(), 0u);
    ASSERT_TRUE(world.Load("Lifecycle"));
    // Four are root, child, other and the inactive hidden one, since count includes inactive
    // objects.
    EXPECT_EQ(count(), 4u);
    EXPECT_NE(FindObjectOfType<Transform>(), nullptr);
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {
class Forgetful : public Probe {};  // no CS_COMPONENT: a mistake the engine reports

TEST(ComponentTypes, AClassWithoutItsOwnTypeRecordIsReported) {
    TestWorld world;
    GameObject::Create("Host")->AddComponent<Forgetful>();
    // The mistake is reported in the log when the component is added. Probe, the base class, does
    // have a record, so an inherited one must not pass for the class's own.
    EXPECT_TRUE(world.log().Contains("lacks CS_COMPONENT"));
}
}  // namespace
}  // namespace cs::test
