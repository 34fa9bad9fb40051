/*
 * Drives the UiToolkit scene with simulated pointer and key input and checks how buttons, toggles,
 * screens, a slider, a panner and the keyboard focus respond. A pointer test shows the menu, waits
 * until its buttons listen, presses and releases at a point projected through the UI camera, and
 * then reads a ClickLog. The log on Receiver holds the click messages, while those on Play and
 * Menu hold the broadcasts sent to these objects, so the two kinds are checked apart. Input is fed
 * between steps, so the world must step after a press, move or release before its effect is read.
 */
#include <gtest/gtest.h>

#include "ClickLog.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "ui/KeepButtonCollider.h"
#include "platform/render/MeshRenderer.h"
#include "ui/KeyboardFocus.h"
#include "ui/PannerUI.h"
#include "simulation/Court.h"
#include "ui/UIButton.h"
#include "ui/UIButtonChild.h"
#include "ui/UIButtonSlider.h"
#include "ui/UIScreen.h"
#include "ui/UIToggleButton.h"

namespace cs::test {
namespace {

using Calls = std::vector<std::string>;

// Its members are public because lambdas inside the tests reach them through a Toolkit reference,
// which protected access would not allow. GoogleTest builds a new fixture for each test, so logs
// and button states don't carry over.
class Toolkit : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.Load("UiToolkit"));
        camera = world.Find("UI Camera")->GetComponent<Camera>();
        menu = world.Find("Menu")->GetComponent<UIScreen>();
        play = world.Find("Menu/Play")->GetComponent<UIButton>();
        sound = world.Find("Menu/Sound")->GetComponent<UIToggleButton>();
        receiver = world.Find("Receiver")->GetComponent<ClickLog>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use these
        // pointers without checking them.
        ASSERT_TRUE(camera && menu && play && sound && receiver);
        world.Step();
    }
    // The time scale is static and outlives the fixture; without this reset a slowed test would
    // slow the ones after it.
    void TearDown() override { Time::timeScale = 1.0f; }

    /// Shows the menu and waits out the buttons' 0.2 s of deafness.
    void ShowMenu() {
        menu->Show();
        world.StepSeconds(0.25f);
    }
    Vector2 At(const char* path) { return Pointer::On(camera, world.Find(path)); }
    // 150 pixels lower on the screen, which the press tests rely on being outside the Play button.
    static Vector2 Beside(Vector2 p) { return {p.x, p.y - 150.0f}; }
    // The log on the Play button itself, where its broadcasts such as "ShowButton" arrive; it is
    // separate from the receiver's log.
    ClickLog* PlayLog() { return play->GetComponent<ClickLog>(); }
    Color ColorOf(const char* path) {
        return world.Find(path)->GetComponent<Renderer>()->material()->color();
    }

    TestWorld world;
    Camera* camera = nullptr;
    UIScreen* menu = nullptr;
    UIButton* play = nullptr;
    UIToggleButton* sound = nullptr;
    ClickLog* receiver = nullptr;
};

TEST_F(Toolkit, AClickSendsItsMessageOnceOnReleaseOverTheButton) {
    ShowMenu();
    Pointer::Press(At("Menu/Play"));
    world.Step(5);
    // Five steps with the pointer held send nothing: the press marks the button as clicking, and
    // the message waits for the release.
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(play->clicking);
    Pointer::Release(At("Menu/Play"));
    world.Step(5);
    EXPECT_EQ(receiver->calls, Calls{"PlayPressed:Play"});
    EXPECT_FALSE(play->clicking);
}

TEST_F(Toolkit, PressPathsThatLeaveTheButton) {
    struct Case {
        const char* name;
        bool startOn;   ///< the press begins on the button
        bool slideOff;  ///< it slides off while held
        bool backOn;    ///< and comes back before the release
        Calls clicks;
        int cancels;  ///< "ClickedButton" false broadcasts
    };
    // In "off and back on", leaving the button broadcasts one cancel, yet the return before the
    // release still earns the click. In "begun beside", the pointer is over the button at the
    // release, but the press started elsewhere, so there is neither a click nor a cancel.
    const Case cases[] = {
        {"straight", true, false, false, {"PlayPressed:Play"}, 0},
        {"dragged off", true, true, false, {}, 1},
        {"off and back on", true, true, true, {"PlayPressed:Play"}, 1},
        {"begun beside", false, false, true, {}, 0},
    };
    ShowMenu();
    const Vector2 on = At("Menu/Play");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so both logs are emptied or a case would also count the
        // entries of those before it.
        receiver->calls.clear();
        PlayLog()->calls.clear();
        Vector2 at = c.startOn ? on : Beside(on);
        Pointer::Press(at);
        world.Step(3);
        // The assignment inside the call keeps the pointer's latest place in at, so the release
        // below happens where the last move ended.
        if (c.slideOff) Pointer::Move(at = Beside(on));
        world.Step(3);
        if (c.backOn) Pointer::Move(at = on);
        world.Step(3);
        Pointer::Release(at);
        world.Step(3);
        EXPECT_EQ(receiver->calls, c.clicks);
        // Only the cancels are counted, as this log may also hold other broadcasts to the button.
        EXPECT_EQ(std::count(PlayLog()->calls.begin(), PlayLog()->calls.end(), "Clicked:false"), c.cancels);
    }
}

TEST_F(Toolkit, ATapWithinTheFirstFifthOfASecondOfRealTimeIsIgnoredEvenInPause) {
    // At this scale the whole test covers less than a millisecond of game time, so a wait measured
    // in game time would still be running at the second tap.
    Time::timeScale = 0.001f;
    menu->Show();
    // Pressed right after Show, without the usual wait. At 60 steps a second, the six steps up to
    // the check take 0.1 s, inside the 0.2 s during which the button ignores input.
    Pointer::Press(At("Menu/Play"));
    world.Step(3);
    Pointer::Release(At("Menu/Play"));
    world.Step(3);
    EXPECT_TRUE(receiver->calls.empty());
    // Brings the real time since Show to about 0.3 s, past the limit, so the same tap now counts.
    world.StepSeconds(0.2f);
    Pointer::Press(At("Menu/Play"));
    world.Step(2);
    Pointer::Release(At("Menu/Play"));
    world.Step(2);
    EXPECT_EQ(receiver->calls, Calls{"PlayPressed:Play"});
}

TEST_F(Toolkit, APressInterruptedByHidingOrRefusingInputNeverClicksLater) {
    struct Case {
        const char* name;
        void (*interrupt)(Toolkit&);
    };
    // Both interruptions end with a wait of 0.25 s, so the button is listening again at the
    // release. A missing click then comes from the dropped press and not from the deaf period.
    const Case cases[] = {
        {"hidden and shown again", [](Toolkit& t) { t.menu->Hide(); t.ShowMenu(); }},
        {"input refused and accepted again", [](Toolkit& t) { t.play->AcceptsInput(false); t.play->AcceptsInput(true); t.world.StepSeconds(0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMenu();
        receiver->calls.clear();
        Pointer::Press(At("Menu/Play"));
        world.Step(3);
        // Makes sure the press was taken; otherwise the checks for a missing click would pass
        // without testing anything.
        ASSERT_TRUE(play->clicking);
        c.interrupt(*this);
        EXPECT_FALSE(play->clicking);
        Pointer::Release(At("Menu/Play"));
        world.Step(3);
        EXPECT_TRUE(receiver->calls.empty());
    }
}

TEST_F(Toolkit, SkinColoursFollowPressReleaseAndRefusal) {
    ShowMenu();
    Pointer::Press(At("Menu/Play"));
    world.Step(2);
    EXPECT_EQ(ColorOf("Menu/Play"), Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    // The press tint reaches the child glow too, unlike the refusal colour further down.
    EXPECT_EQ(ColorOf("Menu/Play/Glow"), ColorOf("Menu/Play"));
    Pointer::Release(At("Menu/Play"));
    world.Step(2);
    EXPECT_EQ(ColorOf("Menu/Play"), Color::white());
    // Drops the "PlayPressed:Play" entry of the first click, so that the final check sees just the
    // refused one.
    receiver->calls.clear();
    play->SetAcceptsInput(false);
    // Read without a step in between: the colour changes within the call itself.
    EXPECT_EQ(ColorOf("Menu/Play"), Color::red());
    EXPECT_EQ(ColorOf("Menu/Play/Glow"), Color::white());  // only the own renderer
    EXPECT_FALSE(play->AcceptsInput());
    Pointer::Press(At("Menu/Play"));
    world.Step(2);
    Pointer::Release(At("Menu/Play"));
    world.Step(2);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(Toolkit, AToggleSendsItsMessageBeforeItFlipsAndKeepsItsState) {
    ShowMenu();
    for (int i = 0; i < 2; ++i) {
        Pointer::Press(At("Menu/Sound"));
        world.Step(2);
        Pointer::Release(At("Menu/Sound"));
        world.Step(2);
    }
    // The message carries the state before the flip. The toggle starts false, so the first click
    // logs false and sets true, and the second logs true and sets false again.
    EXPECT_EQ(receiver->calls, (Calls{"SoundPressed:false", "SoundPressed:true"}));
    EXPECT_FALSE(sound->toggled);
    menu->Hide();
    ShowMenu();
    EXPECT_FALSE(sound->toggled);
}

TEST_F(Toolkit, AScreenHidesAtCreationAndSwitchesOnlyWhatItCollected) {
    auto* menuLog = menu->GetComponent<ClickLog>();
    // This entry was logged during SetUp, before any test code asked the screen to hide.
    EXPECT_EQ(menuLog->calls, Calls{"HideScreen"});
    EXPECT_FALSE(menu->Visible());
    EXPECT_FALSE(world.Find("Menu/Title")->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(play->GetComponent<BoxCollider>()->enabled());

    // Later is still inactive here, so it is reached through its parent's transform and then
    // activated before the menu is shown.
    GameObject* later = GameObject::Find("Menu")->transform()->Find("Later")->gameObject();
    later->SetActive(true);
    ShowMenu();
    EXPECT_TRUE(menu->Visible());
    EXPECT_TRUE(world.Find("Menu/Title")->GetComponent<Renderer>()->enabled());
    EXPECT_TRUE(play->Visible());
    EXPECT_TRUE(play->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(later->GetComponent<UIButton>()->Visible());  // inactive at creation: never collected
    EXPECT_EQ(menuLog->calls, (Calls{"HideScreen", "ShowScreen"}));

    // Empties the button's log so that the broadcast of the second Show stands alone in it.
    PlayLog()->calls.clear();
    menu->Show();  // showing a shown screen replays its buttons' broadcast
    EXPECT_EQ(PlayLog()->calls, Calls{"ShowButton"});
}

TEST_F(Toolkit, LookupsByPathLogWhatIsMissing) {
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, because one of the lambdas captures
        // this.
        std::function<void()> call;
        const char* line;  ///< nullptr: nothing is logged
    };
    // A missing object and an object without the component give different log lines. For an object
    // without a screen, Show logs but Find stays silent, so Find can be used as a plain query.
    const Case cases[] = {
        {"show a missing screen", [] { EXPECT_EQ(UIScreen::Show("Menus/Nope"), nullptr); }, "Couldn't find screen named: Menus/Nope"},
        {"hide a missing screen", [] { UIScreen::Hide("Nope"); }, "Couldn't find screen named: Nope"},
        {"show an object without a screen", [] { EXPECT_EQ(UIScreen::Show("Sign"), nullptr); }, "Couldn't find screen component on: Sign"},
        {"find an object without a screen", [] { EXPECT_EQ(UIScreen::Find("Sign"), nullptr); }, nullptr},
        {"show a screen by path", [this] { EXPECT_EQ(UIScreen::Show("Menu"), menu); }, nullptr},
        {"show a missing button", [] { UIButton::Show("Menu/Nope"); }, "Couldn't find button named: Menu/Nope"},
        {"hide an object without a button", [] { UIButton::Hide("Sign"); }, "Couldn't find button component on: Sign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a count of one means that this call logged the line, and an
        // empty log means that it logged nothing.
        world.log().Clear();
        c.call();
        if (c.line) {
            EXPECT_EQ(world.log().Count(c.line), 1);
        } else {
            EXPECT_TRUE(world.log().lines().empty());
        }
    }
    // Still visible from the "show a screen by path" case; the failed lookups around it did not
    // touch the menu.
    EXPECT_TRUE(menu->Visible());
    UIButton::Hide("Menu/Play");
    EXPECT_FALSE(play->Visible());
}

TEST_F(Toolkit, ASliderSlidesInOnRealTimeWhileItsButtonIgnoresInput) {
    GameObject* go = GameObject::Create("Slid");
    go->transform()->SetPosition({1, 0, 0});
    auto* button = go->AddComponent<UIButton>();
    auto* slider = go->AddComponent<UIButtonSlider>();
    slider->offset = {0, 2, 0};
    slider->length = 0.5f;
    // With this scale the waits below cover 0.05 s and 0.12 s of game time, far less than the
    // slide's 0.5 s, so the slide can finish in time only if it runs on real time.
    Time::timeScale = 0.2f;
    button->Show();
    EXPECT_FALSE(button->AcceptsInput());
    // Show places the button at its start, 0 + 2 = 2, before any step has run.
    EXPECT_NEAR(go->transform()->position().y, 2.0f, 1e-4f);
    world.StepSeconds(0.25f);
    const float midway = go->transform()->position().y;
    // The halfway point must differ from 0, or the last position check could not tell a return to
    // the original place from a stop at midway.
    EXPECT_GT(std::abs(midway), 0.01f);
    // Starting a slide before the last one ends therefore moves the resting place: the button ends
    // at midway and not at 0.
    button->Show();  // a second slide starts from 2 above where the first has got to
    world.StepSeconds(0.6f);
    EXPECT_NEAR(go->transform()->position().y, midway, 1e-4f);
    EXPECT_TRUE(button->AcceptsInput());
}

TEST_F(Toolkit, CompanionsFollowTheButtonsBroadcasts) {
    auto* glow = world.Find("Menu/Play/Glow")->GetComponent<Renderer>();
    play->Show();
    EXPECT_TRUE(glow->enabled());
    // Switched off by hand so that the next Show has to switch it on; otherwise the glow would
    // simply still be on from the first one.
    glow->SetEnabled(false);
    play->Show();
    EXPECT_TRUE(glow->enabled());  // UIButtonChild on "ShowButton"
    // With this component the collider stays enabled while the button is hidden, and a second Hide
    // does not change that.
    play->AddComponent<KeepButtonCollider>();
    play->Hide(true);
    EXPECT_FALSE(glow->enabled());
    EXPECT_TRUE(play->GetComponent<BoxCollider>()->enabled());
    play->Hide(true);
    EXPECT_TRUE(play->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Toolkit, TheKeyboardMovesAFocusOverTheVisibleButtonsAndEnterClicksIt) {
    auto* focus = GameObject::Create("Focus")->AddComponent<KeyboardFocus>();
    // Holds the key for one step and releases it for another, so that the next tap of the same key
    // is a new press.
    auto tap = [this](KeyCode k) {
        InputFeed::Key(k, true);
        world.Step();
        InputFeed::Key(k, false);
        world.Step();
    };
    tap(KeyCode::Tab);
    EXPECT_EQ(focus->Focused(), nullptr);  // nothing shown yet
    ShowMenu();
    tap(KeyCode::Tab);
    EXPECT_EQ(focus->Focused(), play);
    // A frame shows the focus: behind the button, around it.
    ASSERT_NE(focus->Frame(), nullptr);
    EXPECT_TRUE(focus->Frame()->enabled());
    const Bounds frame = focus->Frame()->bounds(), button = play->GetComponent<Renderer>()->bounds();
    EXPECT_LT(frame.min().x, button.min().x);
    EXPECT_GT(frame.max().y, button.max().y);
    // A larger z is farther from the camera here, so the frame is drawn behind the button.
    EXPECT_GT(frame.center.z, button.center.z);
    tap(KeyCode::RightArrow);
    EXPECT_EQ(focus->Focused(), sound);
    EXPECT_NEAR(focus->Frame()->bounds().center.x, sound->GetComponent<Renderer>()->bounds().center.x, 1e-3f);
    tap(KeyCode::Tab);
    EXPECT_EQ(focus->Focused(), play);  // wraps around
    // Shift is held across the whole tap and reverses the direction. From play, the first of the
    // two visible buttons, the focus wraps back to sound.
    InputFeed::Key(KeyCode::LeftShift, true);
    tap(KeyCode::Tab);
    InputFeed::Key(KeyCode::LeftShift, false);
    EXPECT_EQ(focus->Focused(), sound);
    tap(KeyCode::Return);
    EXPECT_EQ(receiver->calls, Calls{"SoundPressed:false"});
    EXPECT_TRUE(sound->toggled);
    menu->Hide();
    tap(KeyCode::Return);
    // Still the one entry from before: Enter does nothing once the focused button is hidden.
    EXPECT_EQ(receiver->calls.size(), 1u);
    EXPECT_FALSE(focus->Frame()->enabled()) << "no frame once the focused button hides";
}

TEST_F(Toolkit, APannerDragsTheStoreViewByThePressesVerticalTravel) {
    GameObject* courtObject = GameObject::Create("Court");
    GameObject* views = GameObject::Create("Views");
    views->transform()->SetParent(courtObject->transform());
    GameObject* view = GameObject::Create("Customize View");
    view->transform()->SetParent(views->transform());
    view->transform()->SetPosition({0, 5, 0});
    // Court is given the Views transform, the parent of the view that the drag is expected to
    // move.
    courtObject->AddComponent<Court>()->cameraViewsTransform = views->transform();

    GameObject* pad = GameObject::Create("Panner");
    pad->SetLayer(5);
    pad->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    pad->AddComponent<PannerUI>();
    world.StepSeconds(0.25f);
    const Vector2 at = Pointer::On(camera, pad);
    Pointer::Press(at);
    world.Step(2);
    Pointer::Move({at.x, at.y + 100.0f});
    world.Step(2);
    // Dragging 100 pixels up lowers the view from 5 to 3, which is 0.02 units per pixel and
    // opposite to the pointer.
    EXPECT_NEAR(view->transform()->position().y, 3.0f, 1e-3f);
    Pointer::Release({at.x, at.y + 100.0f});
    world.Step(2);
    EXPECT_NEAR(view->transform()->position().y, 3.0f, 1e-3f);  // it stays where the drag left it    EXPECT_EQ(world.log().ErrorCount(), 0);
}

}  // namespace
}  // namespace cs::test
