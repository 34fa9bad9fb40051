/*
 * Keeps several engine worlds alive in one process and checks that clocks, input, random streams,
 * events, statics and scenes do not leak between them. Globals such as Time::timeScale act on
 * whichever world is current, so the tests wrap their access in In, which runs a callable inside a
 * chosen world. The tests at the end use a WorldContext directly, the store of slots looked up by
 * type or by address, and check its growth and the order in which Clear takes slots down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/WorldStatic.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// What one world's Update saw, frame by frame.
struct Seen {
    float deltaTime;
    int frameCount;
    int touches;
    bool keyW;
    float random;
};

class WorldWatcher : public Behaviour {
    CS_COMPONENT(WorldWatcher, Behaviour)
public:
    std::vector<Seen> seen;
    // Update runs inside the world being stepped, so these reads record what that world sees.
    // Drawing one random number a frame makes the list a record of the generator's stream too.
    void Update() override {
        seen.push_back({Time::deltaTime, Time::frameCount, Input::touchCount(), Input::GetKey(KeyCode::W),
                        Random::value()});
    }
};
CS_REGISTER_COMPONENT(WorldWatcher)

struct Scores {
    // One object shared by the whole process, yet its listeners are kept per world, so subscribing
    // and raising both depend on the current world.
    static inline Event<int> scoredEvent;
    static constexpr WorldStatic<int> total{};
};

// Creation goes through In so that the watcher lands in w, even when another world is current.
WorldWatcher* Watch(TestWorld& w) {
    return w.In([] { return GameObject::Create("Watcher")->AddComponent<WorldWatcher>(); });
}

TEST(Worlds, SteppedAlternatelyEachKeepsItsClockInputAndGenerator) {
    // Both worlds get the seed 7, which is what allows their random draws to be compared at the
    // end.
    TestWorld a(FixturesDir(), 7);
    WorldWatcher* inA = Watch(a);
    a.In([] { Time::timeScale = 0.5f; });
    a.Step(3);
    TestWorld b(FixturesDir(), 7);  // a new world leaves the running one's clock alone
    WorldWatcher* inB = Watch(b);
    b.In([] { Time::timeScale = 2.0f; });
    a.TouchDown(3, {100, 100});
    b.Key(KeyCode::W, true);
    for (int i = 0; i < 5; ++i) {
        a.Step();
        b.Step();
    }
    // a took three steps on its own before the five shared ones, so it has seen 8 frames and b 5.
    ASSERT_EQ(inA->seen.size(), 8u);
    ASSERT_EQ(inB->seen.size(), 5u);
    const Seen& lastA = inA->seen.back();
    const Seen& lastB = inB->seen.back();
    EXPECT_EQ(lastA.frameCount, 8);
    EXPECT_EQ(lastB.frameCount, 5);
    EXPECT_FLOAT_EQ(lastA.deltaTime, 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(lastB.deltaTime, 2.0f / 60.0f);
    EXPECT_EQ(lastA.touches, 1);  // the finger, and no joystick finger from b's key
    EXPECT_FALSE(lastA.keyW);
    EXPECT_TRUE(lastB.keyW);
    // b's only touch is the virtual joystick finger made by its W key; the real finger put down in
    // a does not show here.
    EXPECT_EQ(b.In([] { return Input::GetTouch(0).fingerId; }), VirtualFingers::kJoystickFinger);
    // One seed, one stream each: b's draws repeat a's, however the steps interleave.
    for (size_t i = 0; i < inB->seen.size(); ++i) EXPECT_EQ(inB->seen[i].random, inA->seen[i].random) << i;
    // Half speed was set before the first step, so all 8 frames count: 8 * 0.5 / 60 is about 0.067
    // s. b's double speed adds nothing to it.
    EXPECT_NEAR(a.In([] { return Time::time.value(); }), 8 * 0.5 / 60.0, 1e-6);
}

TEST(Worlds, EventListenersAndWorldStaticsBelongToTheWorldThatMadeThem) {
    TestWorld a, b;
    std::vector<std::string> heard;
    // The Subscription is kept in a variable so that it can be ended by hand further down, while
    // b's listener is added without one.
    Subscription inA = a.In([&] { return Subscription(Scores::scoredEvent, [&](int n) { heard.push_back("a" + std::to_string(n)); }); });
    b.In([&] { Scores::scoredEvent.Subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); }); });
    a.In([] { Scores::scoredEvent.Raise(2); });
    b.In([] { Scores::scoredEvent.Raise(3); });
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b3"}));

    // A subscription ends in its own world, whichever world is current.
    b.engine().MakeCurrent();
    inA.Reset();
    // With b current, the plain read counts b's listener, still there; a's has gone although a was
    // not current when it ended.
    EXPECT_EQ(Scores::scoredEvent.ListenerCount(), 1u);
    EXPECT_EQ(a.In([] { return Scores::scoredEvent.ListenerCount(); }), 0u);

    a.In([] { Scores::total += 5; });
    b.In([] { Scores::total = 1; });
    EXPECT_EQ(a.In([] { return Scores::total.value(); }), 5);
    EXPECT_EQ(b.In([] { return Scores::total.value(); }), 1);
}

TEST(Worlds, SceneLoadsAndTheirEventStayInTheirWorld) {
    TestWorld a, b;
    std::vector<std::string> loadedInA;
    Subscription s = a.In([&] {
        return Subscription(SceneManager::sceneLoaded, [&](SceneData* scene, LoadSceneMode) { loadedInA.push_back(scene->name); });
    });
    // Both worlds load a scene, and b goes first, so a listener shared between them would have
    // heard "Lifecycle" as well.
    ASSERT_TRUE(b.Load("Lifecycle"));
    ASSERT_TRUE(a.Load("Plain"));
    a.Step();
    b.Step();
    EXPECT_EQ(loadedInA, (std::vector<std::string>{"Plain"}));
    EXPECT_NE(a.Find("Plain"), nullptr);
    EXPECT_EQ(a.Find("Root"), nullptr);
    EXPECT_EQ(b.Find("Plain"), nullptr);
    // A handle of b's object reads as null in a.
    Ref<GameObject> second = b.Find("Root");
    // The same handle is resolved against the current world: null in a, the object in b.
    EXPECT_EQ(a.In([&] { return second.get(); }), nullptr);
    EXPECT_NE(b.In([&] { return second.get(); }), nullptr);
}

TEST(Worlds, EndingAWorldHandsCurrencyBackAndLeavesTheOtherIntact) {
    // Held by pointer so that the test can end this world before its last check.
    auto a = std::make_unique<TestWorld>();
    a->In([] { Screen::SetSize(640, 480); });
    Subscription outlives;
    {
        TestWorld b;
        // b is current from its construction on, so this subscription belongs to b and is still
        // held when b ends with the block.
        outlives = Subscription(Scores::scoredEvent, [](int) {});
        b.Step();
    }
    outlives.Reset();  // its world is gone: nothing to do, nothing touched
    ASSERT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Current(), &a->engine());
    // a's screen size comes back along with its place as the current world, untouched by b's
    // lifetime.
    EXPECT_EQ(Screen::width, 640);
    a.reset();
    EXPECT_FALSE(Engine::HasCurrent());
}

/// A slot that, as Clear takes it down, notes which slots it still finds and makes one anew.
struct ClearWitness {
    // A destructor takes no arguments, so the context it should look into is handed over through
    // this static and must be set before Clear runs.
    static inline WorldContext* context = nullptr;
    static inline std::vector<std::string> seen;
    const char* name = "";
    // Pairs of a label for the report and the slot key to look up while being taken down.
    std::vector<std::pair<const char*, const void*>> looks;
    const void* remake = nullptr;
    // Looks first and remakes last, so a slot made anew here cannot be mistaken for one that was
    // found. A witness with no looks and no remake writes nothing.
    ~ClearWitness() {
        for (const auto& [label, key] : looks)
            seen.push_back(std::string(name) + (context->FindAt<int>(key) ? " finds " : " misses ") + label);
        if (remake) seen.push_back(std::string(name) + " remakes " + std::to_string(context->GetAt<int>(remake)));
    }
};

TEST(WorldSlots, EachKeyKeepsItsValueAsTheIndexGrowsAndNoneOutlivesAClear) {
    // The addresses serve as keys and the characters are not read; being static they stay valid
    // and distinct throughout.
    static char keys[300];
    WorldContext context;
    for (int round = 0; round < 2; ++round) {  // the second fills the index the first Clear emptied
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(context.FindAt<int>(&keys[i]), nullptr) << round << " " << i;
            // The value is never 0 and differs between rounds, 6 for key 5 in the first and 1006
            // in the second, so neither a newly made slot nor one left from before could pass for
            // it.
            context.GetAt<int>(&keys[i]) = i + 1 + 1000 * round;
            // Every key made so far still finds its own value once the index has grown past it.
            if (i == 63 || i == 64 || i == 299) {
                // Checked with 64, 65 and 300 keys in place. GetAt makes a missing slot with value
                // 0, so a key lost in the growth would fail here.
                for (int j = 0; j <= i; ++j) ASSERT_EQ(context.GetAt<int>(&keys[j]), j + 1 + 1000 * round) << i << " " << j;
            }
        }
        context.Get<std::string>() = "typed";
        EXPECT_EQ(*context.Find<std::string>(), "typed");
        context.Clear();
        for (int i = 0; i < 300; ++i) EXPECT_EQ(context.FindAt<int>(&keys[i]), nullptr) << round << " " << i;
        EXPECT_EQ(context.Find<std::string>(), nullptr);
        EXPECT_EQ(context.Get<std::string>(), "");  // made anew, default-constructed
        context.Clear();
    }
}

TEST(WorldSlots, ASlotTakenDownByClearFindsTheOlderSlotsOnly) {
    static char first, second, third;
    WorldContext context;
    ClearWitness::context = &context;
    ClearWitness::seen.clear();
    context.GetAt<int>(&first) = 7;
    ClearWitness& middle = context.GetAt<ClearWitness>(&second);
    middle.name = "second";
    middle.looks = {{"first", &first}, {"third", &third}};
    middle.remake = &third;  // gone by then: made anew, and taken down in the same Clear
    // Made last, so Clear takes it down first, which is why its lines come first in the expected
    // list.
    ClearWitness& newest = context.GetAt<ClearWitness>(&third);
    newest.name = "third";
    newest.looks = {{"first", &first}, {"itself", &third}};
    context.Clear();
    // Slots go newest first: "third" finds "first" but no longer itself, then "second" finds
    // "first" and misses "third". The slot it remakes is a plain int with the default value 0.
    EXPECT_EQ(ClearWitness::seen, (std::vector<std::string>{"third finds first", "third misses itself", "second finds first",
                                                             "second misses third", "second remakes 0"}));
    // The int made during Clear is gone as well, so a destructor that makes a slot leaves nothing
    // behind.
    EXPECT_EQ(context.FindAt<int>(&third), nullptr);
    EXPECT_EQ(context.FindAt<int>(&first), nullptr);
}

}  // namespace
}  // namespace cs::test
