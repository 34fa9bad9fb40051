/*
 * Opens dialogs through the manager in the UiDialogs scene, clicks their buttons or presses a back
 * key, and checks what is answered and what is left open. Button names are bound to messages on
 * the receiver, whose ClickLog records the answer and closes the dialog. An open dialog keeps the
 * manager visible and the game camera's input blocker enabled, and closing it undoes both. Dialogs
 * are reused after closing, so bindings can outlive one use.
 */
#include <gtest/gtest.h>

#include "ClickLog.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "presentation/GameCamera.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace cs::test {
namespace {

using Calls = std::vector<std::string>;

class Dialogs : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.Load("UiDialogs"));
        camera = world.Find("UI Camera")->GetComponent<Camera>();
        manager = DialogManager::i();
        receiver = world.Find("Receiver")->GetComponent<ClickLog>();
        blocker = GameCamera::i()->inputBlocker.get();
        ASSERT_TRUE(camera && manager && receiver && blocker);
        world.Step();
    }
    void TearDown() override { Time::timeScale = 1.0f; }

    // Opens a dialog with both of its buttons bound, then waits 0.6 s so that the panel has
    // finished sliding in and its buttons can be clicked where they rest.
    Dialog* AskToBuy() {
        Dialog* d = manager->ShowTwoButtonDialog("Unlock", "Buy it for 500 coins?", "Yes", "No");
        d->SetEvent("Button 1", receiver->gameObject(), "Confirm");
        d->SetEvent("Cancel Button", receiver->gameObject(), "Cancel");
        world.StepSeconds(0.6f);
        return d;
    }
    // The buttons are children of "Panel", so the name is looked up below it. The position is
    // projected at the time of the call, so the panel should have stopped moving.
    void Click(Dialog* d, const char* button) {
        const Vector2 at = Pointer::On(camera, d->transform()->Find(std::string("Panel/") + button)->gameObject());
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    // An unset label gives "?", so a comparison fails with a readable value instead of
    // dereferencing null.
    static std::string Label(const Ref<TextMesh>& t) { return t ? t->text() : "?"; }

    TestWorld world;
    Camera* camera = nullptr;
    DialogManager* manager = nullptr;
    ClickLog* receiver = nullptr;
    Collider* blocker = nullptr;
};

TEST_F(Dialogs, ADialogAnswersWithThePressedButtonAndItsHandlerClosesIt) {
    Dialog* d = AskToBuy();
    EXPECT_TRUE(d->Visible());
    EXPECT_TRUE(manager->Visible());
    EXPECT_TRUE(blocker->enabled());
    // An open dialog has no parent; once closed it hangs under the manager again, as checked
    // further down.
    EXPECT_EQ(d->transform()->parent(), nullptr);
    EXPECT_NEAR(d->transform()->position().z, -5.0f, 1e-4f);  // the template's place before the UI camera
    EXPECT_EQ(Label(d->titleText), "Unlock");
    EXPECT_EQ(Label(d->bodyText), "Buy it for 500 coins?");
    EXPECT_EQ(Label(d->buttonText[0]), "Yes");
    EXPECT_EQ(Label(d->buttonText[1]), "No");

    Click(d, "Cancel Button");
    EXPECT_EQ(receiver->calls, Calls{"Cancel"});
    // One click is enough for all of this: the handler logs "Cancel" and closes the dialog, which
    // deactivates it and releases the blocker.
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(d->transform()->parent(), manager->transform());
    EXPECT_FALSE(manager->Visible());
    EXPECT_FALSE(blocker->enabled());

    // Reused: the cancel binding of the last user stays when only "Button 1" is bound again.
    d = manager->ShowTwoButtonDialog("Again", "Sure?", "Yes", "No");
    d->SetEvent("Button 1", receiver->gameObject(), "Confirm");
    world.StepSeconds(0.6f);
    Click(d, "Button 1");
    EXPECT_EQ(receiver->calls, (Calls{"Cancel", "Confirm"}));
}

TEST_F(Dialogs, TheBackKeyClosesADialogWithoutAnswering) {
    struct Case {
        const char* name;
        void (*press)(bool down);
    };
    const Case cases[] = {
        {"Escape", [](bool down) { InputFeed::Key(KeyCode::Escape, down); }},
        {"pad Back", [](bool down) { InputFeed::PadButton(PadButton::Back, down); }},
    };
    // Each round opens a dialog again after the last one was closed by key, so it also shows that
    // such a closing leaves the manager usable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog* d = AskToBuy();
        c.press(true);
        world.Step();
        c.press(false);
        world.Step();
        EXPECT_FALSE(d->Visible());
        EXPECT_FALSE(d->gameObject()->activeSelf());
        EXPECT_FALSE(manager->Visible());
        EXPECT_FALSE(blocker->enabled());
    }
    // Checked after both rounds: closing by key sends neither "Confirm" nor "Cancel", although
    // both are bound.
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(Dialogs, AnUnboundButtonLogsAndTheDialogStaysOpen) {
    Dialog* d = manager->ShowOneButtonDialog("Not enough coins", "Play more games!", "OK");
    world.StepSeconds(0.6f);
    // No SetEvent was called for this dialog, so the click finds no receiver; nothing closes the
    // dialog and the blocker stays on.
    Click(d, "Button 1");
    EXPECT_EQ(world.log().Count("No event setup for button: Button 1"), 1);
    EXPECT_TRUE(d->Visible());
    EXPECT_TRUE(blocker->enabled());
}

TEST_F(Dialogs, ThePanelSlidesInOnRealTimeWithASmallRandomRoll) {
    // The 0.55 s of waiting below is about half a millisecond of game time, so the panel can
    // arrive only by real time.
    Time::timeScale = 0.001f;
    float rolls[2];
    // A reference, so that the roll read at the end of each round is stored in the array for the
    // comparison after the loop.
    for (float& roll : rolls) {
        Dialog* d = manager->ShowOneButtonDialog("Paused", "", "OK");
        Transform* panel = d->dialogTransform.get();
        EXPECT_NEAR(panel->localPosition().y, 4.0f, 1e-4f);
        world.StepSeconds(0.25f);
        EXPECT_GT(panel->localPosition().y, 0.5f);
        world.StepSeconds(0.3f);
        EXPECT_NEAR(panel->localPosition().y, 0.0f, 1e-4f);
        roll = d->transform()->localEulerAngles().z;
        // Angles are read in the range 0 to 360, so a small negative roll appears near 360: 358
        // becomes -2, which passes the limit of 3.
        if (roll > 180.0f) roll -= 360.0f;
        EXPECT_LE(std::abs(roll), 3.0f);
        EXPECT_NEAR(d->transform()->localEulerAngles().y, 180.0f, 1e-3f);
        d->Close();
    }
    EXPECT_NE(rolls[0], rolls[1]);
}

}  // namespace
}  // namespace cs::test
