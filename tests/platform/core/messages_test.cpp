/*
 * Drives messages sent by name to component methods, using a Receiver that writes each call it
 * gets into a list of strings. A handler is found under the name registered in Messages, its
 * argument is converted or refused, and the send returns how many handlers ran. The fixture holds
 * one TestWorld, whose captured log shows what was refused and whose Step moves game time forward
 * for the delayed calls.
 */
#include <gtest/gtest.h>

#include "platform/content/Register.h"
#include "support/TestWorld.h"

namespace cs::test {

enum class Mode { Zero = 0, One = 1, Two = 2 };
struct Score {
    std::string who;
    int points = 0;
};
// Shares a field with Score but is a separate type, so a message carrying it must not reach the
// handler that takes a Score.
struct OtherScore {
    int points = 0;
};

class Receiver : public Behaviour {
    CS_COMPONENT(Receiver, Behaviour)
public:
    std::vector<std::string> got;
    void Plain() { got.push_back("Plain"); }
    void TakesInt(int v) { got.push_back("int " + std::to_string(v)); }
    // Written in whole tenths, so 2.5 reads "float 25" and 3 reads "float 30", with no float
    // formatting for the expected strings to depend on.
    void TakesFloat(float v) { got.push_back("float " + std::to_string(static_cast<int>(v * 10))); }
    void TakesText(std::string s) { got.push_back("text " + s); }
    void TakesMode(Mode m) { got.push_back("mode " + std::to_string(static_cast<int>(m))); }
    void TakesObject(Ref<GameObject> o) { got.push_back("object " + (o ? o->name() : std::string("null"))); }
    void TakesScore(const Score& s) { got.push_back("score " + s.who + " " + std::to_string(s.points)); }
    // Binds each name to a method pointer, whose signature tells which argument the handler takes.
    // A name left out here cannot be reached by a message, even if the method exists.
    static void Messages(MessageMap<Receiver>& m) {
        m.On<&Receiver::Plain>("Plain")
            .On<&Receiver::TakesInt>("TakesInt")
            .On<&Receiver::TakesFloat>("TakesFloat")
            .On<&Receiver::TakesText>("TakesText")
            .On<&Receiver::TakesMode>("TakesMode")
            .On<&Receiver::TakesObject>("TakesObject")
            .On<&Receiver::TakesScore>("TakesScore");
    }
};
CS_REGISTER_COMPONENT(Receiver)

namespace {

class Messaging : public ::testing::Test {
protected:
    Receiver* Make(const char* name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent);
        return go->AddComponent<Receiver>();
    }
    TestWorld world;
};

TEST_F(Messaging, ArgumentsReachHandlersOfEachKind) {
    Receiver* r = Make("R");
    GameObject* go = r->gameObject();
    SendMessage(go, "TakesInt", 7);
    SendMessage(go, "TakesFloat", 2.5f);
    SendMessage(go, "TakesFloat", 3);  // an int reaches a float handler
    SendMessage(go, "TakesText", "hi");
    SendMessage(go, "TakesMode", Mode::Two);
    SendMessage(go, "TakesObject", go);
    SendMessage(go, "Plain", 42);  // an argument reaches a handler that takes none
    // A struct travels wrapped by MessageArg::Value and is matched by its type, where numbers,
    // text, enums and objects are passed directly.
    SendMessage(go, "TakesScore", MessageArg::Value(Score{"Ann", 3}));
    EXPECT_EQ(r->got, (std::vector<std::string>{"int 7", "float 25", "float 30", "text hi", "mode 2", "object R",
                                                "Plain", "score Ann 3"}));
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

TEST_F(Messaging, AMismatchedArgumentLogsAndSkips) {
    Receiver* r = Make("R");
    SendMessage(r->gameObject(), "TakesInt", "text");
    SendMessage(r->gameObject(), "TakesScore", MessageArg::Value(OtherScore{3}));  // a value of another type
    EXPECT_TRUE(r->got.empty());
    EXPECT_TRUE(world.log().Contains("Failed to call function TakesScore of class Receiver"));
    EXPECT_TRUE(world.log().Contains("Failed to call function TakesInt of class Receiver"));
}

TEST_F(Messaging, AMissingReceiverIsAnErrorOnlyWhenRequired) {
    Receiver* r = Make("R");
    EXPECT_EQ(SendMessage(r->gameObject(), "Nobody", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_EQ(world.log().ErrorCount(), 0);
    // The return is 0 whether or not a receiver is required; the option decides only if an error
    // is logged, hence one logged line after two sends.
    EXPECT_EQ(SendMessage(r->gameObject(), "Nobody"), 0);
    EXPECT_EQ(world.log().Count("SendMessage Nobody has no receiver!"), 1);
    EXPECT_EQ(SendMessage(nullptr, "Plain"), 0);  // no crash on a null target
}

TEST_F(Messaging, BroadcastSkipsInactiveDescendantsAndUpwardsClimbs) {
    Receiver* root = Make("Root");
    Receiver* child = Make("Child", root->transform());
    Receiver* hidden = Make("Hidden", root->transform());
    Receiver* grandchild = Make("Grand", hidden->transform());
    hidden->gameObject()->SetActive(false);
    // Root and Child make two. Grand is still switched on itself, but its parent Hidden is not,
    // and that is enough to shut it out.
    EXPECT_EQ(BroadcastMessage(root->gameObject(), "Plain"), 2);
    EXPECT_EQ(child->got.size(), 1u);
    EXPECT_TRUE(hidden->got.empty());
    EXPECT_TRUE(grandchild->got.empty());
    // The climb starts with the target itself: Child handles the message first, then its parent
    // Root, which gives two.
    EXPECT_EQ(SendMessageUpwards(child->gameObject(), "TakesInt", 1), 2);
    EXPECT_EQ(root->got.back(), "int 1");
}

TEST_F(Messaging, InactiveTargetsReceiveNothing) {
    Receiver* r = Make("R");
    r->gameObject()->SetActive(false);
    EXPECT_EQ(SendMessage(r->gameObject(), "Plain", SendMessageOptions::DontRequireReceiver), 0);
    r->gameObject()->SetActive(true);
    r->SetEnabled(false);  // disabled components still receive, as in the engine model
    EXPECT_EQ(SendMessage(r->gameObject(), "Plain"), 1);
}

TEST_F(Messaging, ToObjectsOfTypeReachesEachHolderOnce) {
    Receiver* a = Make("A");
    a->gameObject()->AddComponent<Receiver>();
    Make("B");
    // A holds two Receivers and B one, so three handlers run. Were the message sent to A's object
    // once for each of its Receivers, A alone would count four and the total would be five.
    EXPECT_EQ(SendMessageToObjectsOfType<Receiver>("Plain"), 3);
    EXPECT_EQ(SendMessageToObjectsOfType<Receiver>("Unknown"), 0);
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

// ---------------------------------------------------------------- timed messages

TEST_F(Messaging, InvokeCallsTheNamedHandlerAfterTheDelayInScaledTime) {
    Receiver* r = Make("Timed");
    Time::timeScale = 0.5f;  // 0.1 s of game time takes 12 frames of 1/60 s
    r->Invoke("Plain", 0.1f);
    // Eleven frames at half speed add up to about 0.092 s of game time, just short of the delay;
    // the twelfth reaches 0.1 s.
    world.Step(11);
    EXPECT_TRUE(r->got.empty());
    world.Step();
    EXPECT_EQ(r->got, (std::vector<std::string>{"Plain"}));
    world.Step(20);
    EXPECT_EQ(r->got.size(), 1u) << "once";
    r->Invoke("Plain", 0.0f);
    EXPECT_TRUE(r->got.size() == 1u) << "never inside the call";
    world.Step();
    EXPECT_EQ(r->got.size(), 2u) << "a zero delay waits for the next frame";
}

TEST_F(Messaging, CancelInvokeStopsPendingCallsByNameOrAll) {
    Receiver* a = Make("A");
    Receiver* b = Make("B");
    a->Invoke("Plain", 0.05f);
    a->Invoke("TakesInt", 0.05f);  // reaches a handler that wants an argument: logged, skipped
    b->Invoke("Plain", 0.05f);
    a->CancelInvoke("Plain");
    b->CancelInvoke();
    // The delays of 0.05 s are three frames of 1/60 s, so ten frames leave room for a call that
    // escaped its cancelling to show up. TakesInt was not cancelled by name and does come due.
    world.Step(10);
    EXPECT_TRUE(a->got.empty());
    EXPECT_TRUE(b->got.empty());
    EXPECT_TRUE(world.log().Contains("Failed to call function TakesInt of class Receiver"));
}

TEST_F(Messaging, InvokeOfAnUnknownNameLogsAndADestroyedTargetGetsNothing) {
    Receiver* r = Make("Gone");
    r->Invoke("NoSuchHandler", 0.0f);
    // The unknown name is reported by Invoke itself, before a single frame has been stepped.
    EXPECT_EQ(world.log().Count("Trying to Invoke method: Receiver.NoSuchHandler couldn't be called."), 1);
    r->Invoke("Plain", 0.02f);
    Destroy(r->gameObject());
    world.Step(5);  // the pending call finds its target gone
    // The one error is the unknown name from above; a pending call whose target was destroyed is
    // dropped without logging another.
    EXPECT_EQ(world.log().ErrorCount(), 1);
}

}  // namespace
}  // namespace cs::test
