#include <gtest/gtest.h>

#include <memory>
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
    void Update() override {
        seen.push_back({Time::deltaTime, Time::frameCount, Input::touchCount(), Input::GetKey(KeyCode::W),
                        Random::value()});
    }
};
CS_REGISTER_COMPONENT(WorldWatcher)

struct Scores {
    static inline Event<int> scoredEvent;
    static constexpr WorldStatic<int> total{};
};

WorldWatcher* Watch(TestWorld& w) {
    return w.In([] { return GameObject::Create("Watcher")->AddComponent<WorldWatcher>(); });
}

TEST(Worlds, SteppedAlternatelyEachKeepsItsClockInputAndGenerator) {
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
    EXPECT_EQ(b.In([] { return Input::GetTouch(0).fingerId; }), VirtualFingers::kJoystickFinger);
    // One seed, one stream each: b's draws repeat a's, however the steps interleave.
    for (size_t i = 0; i < inB->seen.size(); ++i) EXPECT_EQ(inB->seen[i].random, inA->seen[i].random) << i;
    EXPECT_NEAR(a.In([] { return Time::time.value(); }), 8 * 0.5 / 60.0, 1e-6);
}

TEST(Worlds, EventListenersAndWorldStaticsBelongToTheWorldThatMadeThem) {
    TestWorld a, b;
    std::vector<std::string> heard;
    Subscription inA = a.In([&] { return Subscription(Scores::scoredEvent, [&](int n) { heard.push_back("a" + std::to_string(n)); }); });
    b.In([&] { Scores::scoredEvent.Subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); }); });
    a.In([] { Scores::scoredEvent.Raise(2); });
    b.In([] { Scores::scoredEvent.Raise(3); });
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b3"}));

    // A subscription ends in its own world, whichever world is current.
    b.engine().MakeCurrent();
    inA.Reset();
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
    EXPECT_EQ(a.In([&] { return second.get(); }), nullptr);
    EXPECT_NE(b.In([&] { return second.get(); }), nullptr);
}

TEST(Worlds, EndingAWorldHandsCurrencyBackAndLeavesTheOtherIntact) {
    auto a = std::make_unique<TestWorld>();
    a->In([] { Screen::SetSize(640, 480); });
    Subscription outlives;
    {
        TestWorld b;
        outlives = Subscription(Scores::scoredEvent, [](int) {});
        b.Step();
    }
    outlives.Reset();  // its world is gone: nothing to do, nothing touched
    ASSERT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Current(), &a->engine());
    EXPECT_EQ(Screen::width, 640);
    a.reset();
    EXPECT_FALSE(Engine::HasCurrent());
}

}  // namespace
}  // namespace cs::test
