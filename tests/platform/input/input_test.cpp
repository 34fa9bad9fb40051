/*
 * Feeds raw input and checks what the game reads in the frames after it, for touches, mouse, keys,
 * pad and typed text. Input arrives through the world's helpers, through InputFeed or as SDL
 * events given to SdlInput::Handle, and takes effect at the next world.Step, which is why feeding,
 * stepping and checking alternate. Keys and pad controls also hold virtual fingers on the
 * on-screen controls, so one press can show up both as a key and as a touch. The screen is fixed
 * at 1280 by 720, and the expected positions follow from that.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/input/SdlInput.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// The touch with that finger id this frame, or null.
const Touch* FingerById(int id) {
    // A linear search over this frame's list; the pointer refers into that list, so tests read it
    // at once and look it up again after a step.
    for (const Touch& t : Input::touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

/// Phase of finger id this frame; -1 when the finger is not listed.
int PhaseOf(int id) {
    const Touch* t = FingerById(id);
    return t ? static_cast<int>(t->phase) : -1;
}

// Plain ints, so that "not listed" can stand beside the real phases and a failure prints a number.
constexpr int kGone = -1;
constexpr int kBegan = static_cast<int>(TouchPhase::Began);
constexpr int kMoved = static_cast<int>(TouchPhase::Moved);
constexpr int kStationary = static_cast<int>(TouchPhase::Stationary);
constexpr int kEnded = static_cast<int>(TouchPhase::Ended);
constexpr int kCanceled = static_cast<int>(TouchPhase::Canceled);

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    // Puts back the settings that tests change. It runs before the fixture's members are
    // destroyed, so the world is still there to be reset.
    void TearDown() override {
        VirtualFingers::layout = {};
        VirtualFingers::enabled = true;
        AppEvents::quitRequested = false;
        InputFeed::Reset();
    }
    TestWorld world;
};

// ---------------------------------------------------------------- touches

TEST_F(InputTest, OneFingerGoesThroughBeganStationaryMovedEnded) {
    world.TouchDown(3, {100, 50});
    world.Step();
    EXPECT_EQ(PhaseOf(3), kBegan);
    world.Step();
    EXPECT_EQ(PhaseOf(3), kStationary);
    world.TouchMove(3, {110, 70});
    world.Step();
    EXPECT_EQ(PhaseOf(3), kMoved);
    // The change since the last frame: from (100, 50) to (110, 70) is (10, 20).
    EXPECT_EQ(FingerById(3)->deltaPosition, Vector2(10, 20));
    world.TouchMove(3, {110, 70});  // a report without motion is no move
    world.Step();
    EXPECT_EQ(PhaseOf(3), kStationary);
    world.TouchUp(3, {112, 71});
    world.Step();
    EXPECT_EQ(PhaseOf(3), kEnded);
    // An ended touch reports where it was lifted, even though no move to that point was fed
    // before.
    EXPECT_EQ(FingerById(3)->position, Vector2(112, 71));
    world.Step();
    // The ended touch is listed for one frame and then drops out by itself.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerLiftedInTheFrameItWentDownEndsTheNextFrame) {
    world.TouchDown(0, {10, 10});
    world.TouchUp(0, {10, 10});
    world.Step();
    EXPECT_EQ(PhaseOf(0), kBegan);
    // Both reports came before the first step, but a touch shows one phase a frame, so the release
    // is held back until the press has been seen.
    world.Step();
    EXPECT_EQ(PhaseOf(0), kEnded);
    world.Step();
    EXPECT_EQ(PhaseOf(0), kGone);
}

// A press and release that both arrive between two frames: held in one frame, released in the next.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesReadHeldThenReleased) {
    struct Case {
        const char* what;
        // Feeds one state of the device, true for down and false for up; the three readers below
        // ask the game's side of the same button.
        std::function<void(bool)> feed;
        std::function<bool()> held, pressed, released;
    };
    const std::vector<Case> cases = {
        {"mouse button", [](bool d) { InputFeed::MouseButton(0, d); }, [] { return Input::GetButton("Fire1"); },
         [] { return Input::GetButtonDown("Fire1"); }, [] { return Input::GetButtonUp("Fire1"); }},
        {"key", [](bool d) { InputFeed::Key(KeyCode::Return, d); }, [] { return Input::GetKey(KeyCode::Return); },
         [] { return Input::GetKeyDown(KeyCode::Return); }, [] { return Input::GetKeyUp(KeyCode::Return); }},
        {"pad button", [](bool d) { InputFeed::PadButton(PadButton::Y, d); },
         [] { return Input::GetPadButton(PadButton::Y); }, [] { return Input::GetPadButtonDown(PadButton::Y); },
         [] { return Input::GetPadButtonUp(PadButton::Y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One click and then three. Three clicks need six frames to play out, a held and a
        // released one for each, so presses queued in one gap are not merged.
        for (int clicks : {1, 3}) {
            SCOPED_TRACE(clicks);
            for (int k = 0; k < clicks; ++k) {
                c.feed(true);
                c.feed(false);
            }
            for (int k = 0; k < clicks; ++k) {
                world.Step();
                EXPECT_TRUE(c.held());
                EXPECT_TRUE(c.pressed());
                EXPECT_FALSE(c.released());
                world.Step();
                EXPECT_FALSE(c.held());
                EXPECT_FALSE(c.pressed());
                EXPECT_TRUE(c.released());
            }
            // One frame more shows that the queue is empty: the release is seen for a single frame
            // and no further click follows.
            world.Step();
            EXPECT_FALSE(c.held() || c.pressed() || c.released());
        }
    }
}

// Three quick clicks between two frames are three touches: each begins after the last one ended.
TEST_F(InputTest, QuickClicksBetweenTwoFramesEachBeginAndEnd) {
    InputFeed::MouseMove({300, 200});
    for (int k = 0; k < 3; ++k) {
        InputFeed::MouseButton(0, true);
        InputFeed::MouseButton(0, false);
    }
    std::vector<int> phases;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step();
        phases.push_back(PhaseOf(0));
    }
    // Two frames for each click make six, and the last two show that no fourth touch begins.
    EXPECT_EQ(phases, (std::vector<int>{kBegan, kEnded, kBegan, kEnded, kBegan, kEnded, kGone, kGone}));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhasesAndOrder) {
    world.TouchDown(1, {100, 100});
    world.Step();
    world.TouchDown(2, {900, 100});
    world.TouchMove(1, {120, 100});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The order of going down decides the index: finger 1 stays first though finger 2 arrived in
    // the same frame as its move.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(PhaseOf(1), kMoved);
    EXPECT_EQ(PhaseOf(2), kBegan);
    world.TouchUp(1, {120, 100});
    world.Step();
    EXPECT_EQ(PhaseOf(1), kEnded);
    EXPECT_EQ(PhaseOf(2), kStationary);
    // A cancelled touch is reported once, like a lifted one, but with its own phase, so the game
    // can tell a break from a tap.
    InputFeed::TouchCancel(2);
    world.Step();
    EXPECT_EQ(PhaseOf(1), kGone);
    EXPECT_EQ(PhaseOf(2), kCanceled);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseIsFingerZeroAndFire1) {
    InputFeed::MouseMove({200, 300});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);  // a hovering mouse touches nothing
    InputFeed::MouseButton(0, true);
    world.Step();
    EXPECT_EQ(PhaseOf(0), kBegan);
    // The press itself carries no position; the touch begins at the point of the last mouse move.
    EXPECT_EQ(FingerById(0)->position, Vector2(200, 300));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    InputFeed::MouseMove({250, 300});
    world.Step();
    EXPECT_EQ(PhaseOf(0), kMoved);
    // The press edge lasts one frame, while the held state goes on as the mouse is dragged.
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::mousePosition(), Vector3(250, 300, 0));
    InputFeed::MouseButton(0, false);
    world.Step();
    EXPECT_EQ(PhaseOf(0), kEnded);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
}

TEST_F(InputTest, MouseMakesNoFingerOnARealTouchScreen) {
    // With a real touch screen present, the mouse still works as Fire1 but stops posing as finger
    // 0, which would double a touch.
    InputFeed::SetTouchDevice(true);
    InputFeed::MouseMove({200, 300});
    InputFeed::MouseButton(0, true);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetButton("Fire1"));
}

// ---------------------------------------------------------------- keyboard virtual fingers

Vector2 At(Vector2 fraction) { return {fraction.x * 1280.0f, fraction.y * 720.0f}; }

TEST_F(InputTest, MovementKeysHoldAFingerOnTheJoystickLeaningTowardTheKeys) {
    const VirtualFingerLayout& l = VirtualFingers::layout;
    const int id = VirtualFingers::kJoystickFinger;
    // The reach is a fraction of the screen's height and is used for both axes, so the finger's
    // path is a circle in pixels, not an ellipse.
    const float reach = l.joystickReach * 720.0f;
    world.Key(KeyCode::W, true);
    world.Step();
    ASSERT_EQ(PhaseOf(id), kBegan);
    // The finger lands on the centre for one frame and leans only in the next, so a control sees a
    // press in its middle and then a drag.
    EXPECT_EQ(FingerById(id)->position, At(l.joystickCentre));
    world.Step();
    EXPECT_EQ(PhaseOf(id), kMoved);
    EXPECT_EQ(FingerById(id)->position, At(l.joystickCentre) + Vector2(0, reach));
    world.Step();
    EXPECT_EQ(PhaseOf(id), kStationary);
    world.Key(KeyCode::RightArrow, true);  // arrows and WASD mix: up and right
    world.Step();
    EXPECT_EQ(PhaseOf(id), kMoved);
    Vector2 offset = FingerById(id)->position - At(l.joystickCentre);
    // Up and right together are shortened to length one, which gives 1/√2 or about 0.7071 on each
    // axis, so a diagonal leans no farther than a single key.
    EXPECT_NEAR(offset.x, reach * 0.7071f, 0.01f);
    EXPECT_NEAR(offset.y, reach * 0.7071f, 0.01f);
    world.Key(KeyCode::W, false);
    world.Key(KeyCode::RightArrow, false);
    // Both keys have to be up before the finger lifts; while one is held it would only lean
    // another way.
    world.Step();
    EXPECT_EQ(PhaseOf(id), kEnded);
    world.Step();
    EXPECT_EQ(PhaseOf(id), kGone);
}

TEST_F(InputTest, TheDefaultLayoutTouchesWhereTheControlsListen) {
    // The joystick takes a press beginning left of 35 % and below half the height and then follows
    // touches left of 60 %; the buttons sit right of that so they never steer.
    const VirtualFingerLayout l;
    // Turned from a fraction of the height into one of the width, to be compared with the centre's
    // x; the y checks below use the reach as it is.
    float reach = l.joystickReach * 720.0f / 1280.0f;
    EXPECT_LT(l.joystickCentre.x + reach, 0.35f);
    EXPECT_GT(l.joystickCentre.x - reach, 0.0f);
    EXPECT_LT(l.joystickCentre.y + l.joystickReach, 0.5f);
    EXPECT_GT(l.joystickCentre.y - l.joystickReach, 0.0f);
    EXPECT_GT(l.leftButton.x, 0.6f);
    EXPECT_GT(l.rightButton.x, l.leftButton.x);
}

TEST_F(InputTest, ButtonKeysHoldFingersOnTheButtonsWithBothHandsAtOnce) {
    struct Case {
        KeyCode key;
        int finger;
    };
    const Case cases[] = {{KeyCode::J, VirtualFingers::kLeftButtonFinger},
                          {KeyCode::K, VirtualFingers::kRightButtonFinger},
                          {KeyCode::Space, VirtualFingers::kRightButtonFinger}};
    // Simple fractions keep the expected pixels easy to check: (0.5, 0.1) is (640, 72) and (0.9,
    // 0.25) is (1152, 180).
    VirtualFingers::layout->leftButton = {0.5f, 0.1f};
    VirtualFingers::layout->rightButton = {0.9f, 0.25f};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        world.Key(KeyCode::A, true);
        world.Key(c.key, true);
        world.Step();
        // Both fingers begin in the same frame, so steering does not delay or replace a button
        // press.
        EXPECT_EQ(PhaseOf(VirtualFingers::kJoystickFinger), kBegan);
        ASSERT_EQ(PhaseOf(c.finger), kBegan);
        Vector2 spot = c.finger == VirtualFingers::kLeftButtonFinger ? Vector2(640, 72) : Vector2(1152, 180);
        EXPECT_EQ(FingerById(c.finger)->position, spot);
        // The button's finger stays where it landed, unlike the joystick's, which moves from the
        // centre in the meantime.
        world.Step(2);
        EXPECT_EQ(PhaseOf(c.finger), kStationary);
        world.Key(c.key, false);
        world.Key(KeyCode::A, false);
        world.Step();
        EXPECT_EQ(PhaseOf(c.finger), kEnded);
        world.Step();
        // Nothing may be left over here, or the next case would not find its fingers beginning.
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, AKeyTappedBetweenFramesStillPressesTheButton) {
    world.Key(KeyCode::K, true);
    world.Key(KeyCode::K, false);
    world.Step();
    EXPECT_EQ(PhaseOf(VirtualFingers::kRightButtonFinger), kBegan);
    world.Step();
    // The tap is stretched over two frames, as for a real finger, so a control that looks once a
    // frame cannot miss it.
    EXPECT_EQ(PhaseOf(VirtualFingers::kRightButtonFinger), kEnded);
}

TEST_F(InputTest, VirtualFingersRestWhileSwitchedOffOrTheTextKeyboardIsOpen) {
    VirtualFingers::enabled = false;
    world.Key(KeyCode::W, true);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Switching off the fingers leaves the keys themselves readable.
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    VirtualFingers::enabled = true;
    TextKeyboard::Open("Al");
    // W is still held and the fingers are on again, so only the open text keyboard keeps the
    // joystick finger away.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    TextKeyboard::Close();
    world.Step();
    // The finger begins without a new key press, because W was held down all along.
    EXPECT_EQ(PhaseOf(VirtualFingers::kJoystickFinger), kBegan);
}

// ---------------------------------------------------------------- text keyboard

TEST_F(InputTest, TextKeyboardEditsItsTextAndReturnClosesIt) {
    TextKeyboard::Open("Ann");
    EXPECT_TRUE(TextKeyboard::active());
    InputFeed::Text("é");
    world.Key(KeyCode::B, true);  // typing a B toggles no big heads
    world.Step();
    // While the keyboard is open, keys go to the text and are hidden from the game, including from
    // anyKeyDown, but typed characters still show in inputString.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "é");
    EXPECT_EQ(TextKeyboard::text(), "Anné");
    world.Key(KeyCode::Backspace, true);
    world.Step();
    EXPECT_EQ(TextKeyboard::text(), "Ann");  // the two-byte character goes as one
    world.Key(KeyCode::Backspace, false);
    world.Key(KeyCode::Return, true);
    world.Step();
    EXPECT_FALSE(TextKeyboard::active());
    EXPECT_EQ(TextKeyboard::text(), "Ann");
    world.Key(KeyCode::Backspace, true);
    world.Step();
    // A backspace after closing no longer edits, so the text can still be read as it was left.
    EXPECT_EQ(TextKeyboard::text(), "Ann");
}

TEST_F(InputTest, EscapeAndReturnCloseTheTextKeyboardWithoutReachingTheGame) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::Return}) {
        SCOPED_TRACE(static_cast<int>(key));
        TextKeyboard::Open("Bo");
        world.Key(key, true);
        // This one step closes the keyboard and must also swallow the key. Otherwise the same
        // press would act as back or submit in the game behind it.
        world.Step();
        EXPECT_FALSE(TextKeyboard::active());
        EXPECT_FALSE(Input::GetKeyDown(key)) << "no back key or submit for the game in the closing frame";
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_EQ(TextKeyboard::text(), "Bo");
        // The key is let go and stepped once so that the next press is a new one and not the old
        // one still held.
        world.Key(key, false);
        world.Step();
        world.Key(key, true);  // with the keyboard closed the key is the game's again
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(key));
        world.Key(key, false);
        world.Step();
    }
}

// ---------------------------------------------------------------- game pad virtual fingers

TEST_F(InputTest, PadStickAndButtonsDriveTheVirtualFingersLikeKeys) {
    const VirtualFingerLayout& l = VirtualFingers::layout;
    const float reach = l.joystickReach * 720.0f;
    InputFeed::PadAxis(PadAxis::LeftX, 0.15f);  // inside the dead zone: a resting stick touches nothing
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    InputFeed::PadAxis(PadAxis::LeftX, 0.5f);
    // Positive y is up for the pad axis as for the screen, so -0.5 leans the finger downward.
    InputFeed::PadAxis(PadAxis::LeftY, -0.5f);
    world.Step();
    ASSERT_EQ(PhaseOf(VirtualFingers::kJoystickFinger), kBegan);
    EXPECT_EQ(FingerById(VirtualFingers::kJoystickFinger)->position, At(l.joystickCentre));
    world.Step();
    Vector2 offset = FingerById(VirtualFingers::kJoystickFinger)->position - At(l.joystickCentre);
    EXPECT_NEAR(offset.x, 0.5f * reach, 0.01f) << "the stick leans as far as it is pushed";
    EXPECT_NEAR(offset.y, -0.5f * reach, 0.01f);
    InputFeed::PadAxis(PadAxis::LeftX, 0.0f);
    InputFeed::PadAxis(PadAxis::LeftY, 0.0f);
    // Back at rest on both axes, the stick lifts its finger as releasing the keys would.
    world.Step();
    EXPECT_EQ(PhaseOf(VirtualFingers::kJoystickFinger), kEnded);

    struct Case {
        PadButton button;
        int finger;
    };
    // A presses the right button and B the left one, the same two fingers that K and J hold from
    // the keyboard.
    for (const Case& c : {Case{PadButton::A, VirtualFingers::kRightButtonFinger},
                          Case{PadButton::B, VirtualFingers::kLeftButtonFinger}}) {
        SCOPED_TRACE(static_cast<int>(c.button));
        InputFeed::PadButton(c.button, true);
        world.Step();
        EXPECT_EQ(PhaseOf(c.finger), kBegan);
        EXPECT_TRUE(Input::GetPadButtonDown(c.button)) << "the button itself reads as before";
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a play button is no back key";
        InputFeed::PadButton(c.button, false);
        world.Step();
        EXPECT_EQ(PhaseOf(c.finger), kEnded);
        // Lets the ended finger drop out of the list before the next button is pressed.
        world.Step();
    }
    InputFeed::PadButton(PadButton::Back, true);
    world.Step();
    // Back is the one pad button here that also reads as Escape, and it holds no finger on the
    // screen.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
}

// ---------------------------------------------------------------- SDL device layer

SDL_Event KeyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    // SDL marks the key-down events of a held key with a non-zero repeat, which sets them apart
    // from a first press.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST_F(InputTest, SdlKeysMapToKeyCodes) {
    struct Case {
        SDL_Scancode sc;
        KeyCode key;
    };
    // Two pairs of physical keys may share one code: the back key reads as Escape and the keypad's
    // Enter as Return.
    const Case cases[] = {{SDL_SCANCODE_A, KeyCode::A},         {SDL_SCANCODE_Z, KeyCode::Z},
                          {SDL_SCANCODE_1, KeyCode::Alpha1},    {SDL_SCANCODE_0, KeyCode::Alpha0},
                          {SDL_SCANCODE_F12, KeyCode::F12},     {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                          {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
                          {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
                          {SDL_SCANCODE_KP_ENTER, KeyCode::Return}};
    // Some of these keys, such as A and Space, would otherwise hold fingers as well; here the key
    // state alone is of interest.
    VirtualFingers::enabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sc));
        SdlInput::Handle(KeyEvent(c.sc, true));
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        SdlInput::Handle(KeyEvent(c.sc, true, true));  // a repeat is no new press
        world.Step();
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        SdlInput::Handle(KeyEvent(c.sc, false));
        world.Step();
        // Each key is released before the next case, so keys sharing a code do not overlap.
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
}

TEST_F(InputTest, SdlMouseCountsFromTheLowerLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 19;  // no window: the screen is the window
    SdlInput::Handle(e);
    world.Step();
    // SDL counts y from the top and the game from the bottom, so row 19 of 720 becomes 719 - 19 =
    // 700.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 700, 0));
    EXPECT_EQ(PhaseOf(0), kBegan);
    // SDL_Event is a union, so changing the type also changes which member is read; the motion
    // fields are filled in over the button's.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 719;
    SdlInput::Handle(e);
    world.Step();
    EXPECT_EQ(FingerById(0)->position, Vector2(300, 0));
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // Any one number will do, as long as it is the same in all events, which makes them come from
    // one touch device.
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, SdlTouchScreenFingersBecomeTouchesAndStopMouseEmulation) {
    // SDL's finger ids can be wider than 32 bits, so the device layer gives out small numbers in
    // their place, starting with 0.
    SdlInput::Handle(FingerEvent(SDL_FINGERDOWN, 1234567890123, 0.25f, 0.75f));
    SdlInput::Handle(FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    world.Step();
    EXPECT_TRUE(Input::touchSupported());
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Positions come as fractions counted from the top: 0.25 * 1280 is 320 and (1 - 0.75) * 720 is
    // 180.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 180));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    SdlInput::Handle(FingerEvent(SDL_FINGERUP, 1234567890123, 0.25f, 0.75f));
    SdlInput::Handle(FingerEvent(SDL_FINGERMOTION, 42, 0.6f, 0.5f));
    world.Step();
    EXPECT_EQ(PhaseOf(0), kEnded);
    // Finger 42 keeps number 1 after number 0 is freed; a lifted finger does not shift the others.
    EXPECT_EQ(PhaseOf(1), kMoved);
    // Given after a step, so the touch that had number 0 has already been reported as ended.
    SdlInput::Handle(FingerEvent(SDL_FINGERDOWN, 99, 0.1f, 0.1f));  // takes the freed number 0
    world.Step();
    EXPECT_EQ(PhaseOf(0), kBegan);
    SdlInput::Handle(FingerEvent(SDL_FINGERUP, 99, 0.1f, 0.1f));
    SdlInput::Handle(FingerEvent(SDL_FINGERUP, 42, 0.6f, 0.5f));
    world.Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlPointerCopiedFromAFingerIsFire1ButNoSecondFinger) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL sends this id with mouse events it makes up from a touch. The press counts as Fire1, but
    // the real finger is reported separately and must not be listed twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    SdlInput::Handle(e);
    world.Step();
    // A copied pointer is proof enough of a touch screen, even before a finger event has come in.
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlWindowCloseAsksToQuitAndFocusLossLetsGoOfEverything) {
    world.Key(KeyCode::Space, true);
    world.TouchDown(4, {10, 10});
    // Pad button A and the Space key pressed above share the right button's virtual finger, so the
    // focus loss has to release both sources for it to go.
    InputFeed::PadButton(PadButton::A, true);
    world.Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::Handle(e);
    world.Step();
    // No release events were sent: with the focus gone they might never arrive, so keys and
    // buttons are let go as if released.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
    // Touches are cancelled rather than ended, the virtual one included, so the game does not take
    // the loss of focus for a tap.
    EXPECT_EQ(PhaseOf(4), kCanceled);
    EXPECT_EQ(PhaseOf(VirtualFingers::kRightButtonFinger), kCanceled);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(AppEvents::quitRequested);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SdlInput::Handle(e);
    EXPECT_TRUE(AppEvents::quitRequested);
    // Cleared by hand, so that the quit event has to set it again and is not credited with what
    // the window's close did.
    AppEvents::quitRequested = false;
    e.type = SDL_QUIT;
    SdlInput::Handle(e);
    EXPECT_TRUE(AppEvents::quitRequested);
}

/// Records the application-pause moments it hears.
class PauseListener : public Behaviour {
    CS_COMPONENT(PauseListener, Behaviour)
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
CS_REGISTER_COMPONENT(PauseListener)

TEST_F(InputTest, SdlMinimiseAndFocusLossPauseTheApplicationUntilBothAreBack) {
    auto* listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
    struct Case {
        Uint8 event;
        bool paused;
    };
    // The rows run in order and build on each other: after focus loss and minimising, getting the
    // focus back is not enough, and only restoring the window resumes.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},    {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_MOVED, false},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        SdlInput::Handle(e);
        // Read straight after the event, without a step, so the pause has to take effect inside
        // Handle.
        EXPECT_EQ(Application::isPaused(), c.paused) << static_cast<int>(c.event);
    }
    // One moment per change: pause, resume, pause, resume.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputTest, SdlGamePadButtonsAndAxesFollowTheControllerMapping) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    SdlInput::Handle(e);
    // The same event object is reused, with the axis fields written after the type is changed, as
    // they share storage with the button's.
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32768;  // pushed fully up
    SdlInput::Handle(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 32767;
    SdlInput::Handle(e);
    world.Step();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DpadRight));
    // SDL reports up as negative, so the sign is turned over. Full travel reads as 1 at both ends,
    // though -32768 and 32767 differ by one in size.
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::TriggerRight), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::acceleration(), Vector3());  // no tilt on a desktop
}

TEST_F(InputTest, SdlTextInputReachesInputString) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text field of an SDL event has a fixed length; the size passed here keeps the copy
    // inside it and ends it with a null.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "hey");
    SdlInput::Handle(e);
    world.Step();
    EXPECT_EQ(Input::inputString(), "hey");
    world.Step();
    // Typed text is there for the one frame after it arrives and is then empty, so a reader that
    // skips that frame loses it.
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace cs::test
