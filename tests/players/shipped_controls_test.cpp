#include <gtest/gtest.h>

#include "foundation/PrefsSandbox.h"
#include "modes/Tutorial.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Collider.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "platform/render/TextMesh.h"
#include "presentation/GameCamera.h"
#include "support/GameWorld.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/FloatingDunkBar.h"

namespace cs::test {
namespace {

// The stick's centre on the desktop's 1280 x 720 screen.
constexpr Vector2 kStick{192.0f, 158.4f};

/// A finger put on the stick and pushed right; the input it gave a few frames later.
Vector2 PushStick(GameWorld& w) {
    w.TouchDown(1, kStick);
    w.Step();
    w.TouchMove(1, kStick + Vector2{120.0f, 0.0f});
    w.Step(3);
    const Vector2 got = w.In([] { return Joystick::i()->GetInput(); });
    w.TouchUp(1, kStick + Vector2{120.0f, 0.0f});
    w.Step(2);
    return got;
}

TEST(ShippedControls, EveryCameraRigCarriesAnInputBlockerThatStartsOff) {
    for (const char* scene : {"Court Base", "Hangar", "Player Workshop", "Workshop"}) {
        SCOPED_TRACE(scene);
        PrefsSandbox sandbox;
        TestWorld w(ContentDir());
        ASSERT_TRUE(w.Load(scene));
        w.In([] {
            GameCamera* rig = GameCamera::i();
            ASSERT_NE(rig, nullptr);
            ASSERT_TRUE(rig->inputBlocker);
            EXPECT_FALSE(rig->inputBlocker->enabled());
        });
    }
}

// The dunk bar is looked up with the court, as the game's other scene singletons are: the dunk's
// name closing it at the first dunk finds it there instead of making the look-up's cache in play.
TEST(ShippedControls, TheDunkBarIsLookedUpWithTheCourtBeforeAnyDunk) {
    GameWorld w(GameType::Arcade);
    ASSERT_TRUE(w.ok());
    w.Step();
    w.In([] {
        FloatingDunkBar* bar = FindObjectOfType<FloatingDunkBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(FloatingDunkBar::instance.get(), bar);
    });
}

TEST(ShippedControls, NoSteeringBeginsUnderAnOpenDialog) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(8.0f));
    EXPECT_GT(PushStick(w).x, 0.9f);
    Dialog* dialog = w.In([] {
        Instantiate(ContentLibrary::Get().LoadTemplate("DialogManager"));
        return DialogManager::i()->ShowOneButtonDialog("Title", "Body", "Ok");
    });
    ASSERT_NE(dialog, nullptr);
    w.Step();
    ASSERT_TRUE(w.In([] { return GameCamera::i()->inputBlocker->enabled(); }));
    EXPECT_EQ(PushStick(w), Vector2(0.0f, 0.0f));
    w.In([&] { dialog->Hide(); });
    w.Step();
    ASSERT_FALSE(w.In([] { return GameCamera::i()->inputBlocker->enabled(); }));
    EXPECT_GT(PushStick(w).x, 0.9f);
}

TEST(ShippedControls, NoSteeringBeginsWhileTheFirstTutorialTipIsUp) {
    GameWorld w(GameType::Tutorial);
    ASSERT_TRUE(w.RunUntil([] { return Tutorial::Exists() && Tutorial::i()->Visible(); }, 20.0f));
    EXPECT_EQ(PushStick(w), Vector2(0.0f, 0.0f));
    w.In([] { Tutorial::i()->SendMessage("ContinuePressed"); });
    w.Step(2);
    EXPECT_GT(PushStick(w).x, 0.9f);
}

// The shooting tip comes up with the ball in hand: the shoot button starts no jump until it is
// dismissed, and then it does.
TEST(ShippedControls, TheShootButtonActsOnlyOnceTheTutorialTipIsDismissed) {
    GameWorld w(GameType::Tutorial);
    w.playing = true;
    auto shootTip = [] {
        return Tutorial::Exists() && Tutorial::i()->Visible() &&
               Tutorial::i()->bodyText->text().rfind("Shoot by holding", 0) == 0;
    };
    ASSERT_TRUE(w.RunUntil(shootTip, 60.0f)) << "the robot takes a ball from the rack";
    w.playing = false;
    w.In([&] { w.finger.LiftAll(); });
    w.Step(2);
    Player* main = w.In([&] { return w.state()->MainPlayer().get(); });
    ASSERT_TRUE(w.In([&] { return main->HoldsBall(); }));
    auto pressShoot = [&] {
        w.In([&] { w.finger.HoldRight(true); });
        w.Step(6);
        const bool jumped = w.In([&] { return main->IsJumpShooting(); });
        w.In([&] { w.finger.HoldRight(false); });
        w.Step(2);
        return jumped;
    };
    EXPECT_FALSE(pressShoot()) << "a press under the tip";
    EXPECT_TRUE(w.In([&] { return main->HoldsBall(); }));
    w.In([] { Tutorial::i()->SendMessage("ContinuePressed"); });
    w.Step(2);
    EXPECT_TRUE(pressShoot()) << "a press once the tip is gone";
}

}  // namespace
}  // namespace cs::test
