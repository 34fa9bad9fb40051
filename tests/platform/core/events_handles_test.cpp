#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Event.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(Events, RaisedInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> order;
    e.Subscribe([&](int v) { order.push_back(v * 1); });
    e.Subscribe([&](int v) { order.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(order, (std::vector<int>{2, 20}));
    Event<> empty;
    empty.Raise();  // no listeners: nothing happens
}

TEST(Events, UnsubscribeDuringRaiseIsSafe) {
    Event<> e;
    std::vector<std::string> calls;
    EventToken second = 0, third = 0;
    EventToken first = e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(third);  // another listener, later in the list
    });
    second = e.Subscribe([&] {
        calls.push_back("second");
        e.Unsubscribe(second);  // itself
    });
    third = e.Subscribe([&] { calls.push_back("third"); });
    e.Subscribe([&] { e.Subscribe([&] { calls.push_back("late"); }); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Unsubscribe(first);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(Events, SubscriptionEndsWithItsOwner) {
    Event<> e;
    int n = 0;
    {
        Subscription s(e, [&] { ++n; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

// A listener's entry serves the next subscription once it has left: what its handler held goes when
// it leaves, and the listeners still run in the order they subscribed.
TEST(Events, AListenerThatLeftFreesWhatItHeldAndItsEntryServesTheNext) {
    Event<> e;
    std::vector<int> calls;
    auto held = std::make_shared<int>(0);
    const EventToken a = e.Subscribe([&calls, held] { calls.push_back(1); });
    e.Subscribe([&] { calls.push_back(2); });
    EXPECT_EQ(held.use_count(), 2);
    e.Unsubscribe(a);
    EXPECT_EQ(held.use_count(), 1) << "the handler went with its listener";
    e.Subscribe([&] { calls.push_back(3); });
    {
        Subscription s(e, [&] { calls.push_back(4); });
        e.Raise();
    }
    e.Subscribe([&] { calls.push_back(5); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 4, 2, 3, 5}));
    EXPECT_EQ(e.ListenerCount(), 3u);
}

// Room reserved for listeners holds no listener: nothing extra runs, and the ones that subscribe
// into it, before and after, run in their order; a smaller reserve leaves the listeners alone.
TEST(Events, ReservedRoomHoldsNoListenerAndSubscriptionsIntoItRunInOrder) {
    Event<> e;
    std::vector<int> calls;
    e.Subscribe([&] { calls.push_back(1); });
    e.Reserve(8);
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Raise();
    for (int i = 2; i <= 4; ++i) e.Subscribe([&calls, i] { calls.push_back(i); });
    e.Reserve(2);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_EQ(e.ListenerCount(), 4u);
}

TEST(Handles, ReadNullAfterDestroyAndNeverReviveOnSlotReuse) {
    TestWorld world;
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ra(a);
    Ref<Transform> rt(a->transform());
    uint32_t slot = a->slot();
    Destroy(a);
    EXPECT_TRUE(ra);  // still alive until the end of the frame
    world.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_EQ(ra.get(), nullptr);
    GameObject* b = nullptr;
    for (int i = 0; i < 4 && (!b || b->slot() != slot); ++i) b = GameObject::Create("B");
    ASSERT_EQ(b->slot(), slot);  // the slot was reused...
    EXPECT_FALSE(ra);            // ...but the old handle stays null
    EXPECT_NE(ra, Ref<GameObject>(b));
}

TEST(Handles, HandlesFromAnEarlierWorldStayNull) {
    Ref<GameObject> old;
    {
        TestWorld first;
        old = GameObject::Create("Old");
    }
    TestWorld second;
    GameObject::Create("New");
    EXPECT_FALSE(old);
}

TEST(Handles, ComponentHandlesCastByType) {
    TestWorld world;
    GameObject* a = GameObject::Create("A");
    Ref<Component> c(a->transform());
    EXPECT_TRUE(c.As<Transform>());
    EXPECT_FALSE(c.As<Behaviour>());
}

}  // namespace
}  // namespace cs::test
