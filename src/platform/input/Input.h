#pragma once
// Input state for game code: touches with phases, the pointer and "Fire1", keys, the back key,
// game-pad buttons and axes, tilt, and the text keyboard. Devices (or tests) feed it through
// InputFeed; the engine's input step turns the feed into this frame's state.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"

namespace cs {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< pixels from the lower-left corner
    Vector2 deltaPosition;  ///< since the last frame
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reads (desktop keyboard).
enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Game-pad buttons in the layout of SDL's controller mapping (sticks: x right, y up, -1..1;
/// triggers 0..1).
enum class PadButton { A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                       DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input {
public:
    struct PerWorld {
        bool multiTouchEnabled = true;
    };
    static int touchCount();
    /// Touch i of this frame (0 <= i < touchCount()).
    static Touch GetTouch(int i);
    static const std::vector<Touch>& touches();
    static constexpr WorldField<&PerWorld::multiTouchEnabled> multiTouchEnabled{};
    static bool touchSupported();

    /// Pointer position in pixels from the lower left (z = 0).
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Virtual buttons: "Fire1" is the pointer's primary button.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKeyDown();
    /// Keys by the platform's key names ("space", "a", "left shift", "joystick button 16"); an
    /// unknown name logs and reads as up.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    /// "Horizontal" and "Vertical": arrow keys and WASD plus the pad's left stick, -1..1, unsmoothed.
    /// An unknown axis logs and reads 0.
    static float GetAxis(std::string_view name);

    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static bool GetPadButtonUp(PadButton b);
    static float GetPadAxis(PadAxis a);

    /// Device tilt (zero on a desktop).
    static Vector3 acceleration();
    /// Text typed this frame.
    static const std::string& inputString();
};

/// What devices or tests feed to the input step; applied at the start of the next frame.
class InputFeed {
public:
    /// A finger going down, moving or going up at a pixel position (lower-left origin).
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    /// True when the device delivers real touches (mouse emulation is then off).
    static void SetTouchDevice(bool present);

    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    static void Key(KeyCode k, bool down);
    /// A pad button; B and Back also press the back key (Escape).
    static void PadButton(PadButton b, bool down);
    static void PadAxis(PadAxis a, float value);
    static void Acceleration(Vector3 a);
    static void Text(std::string_view utf8);

    /// Lets go of every held key and button and cancels every finger, so the game sees them end
    /// next frame (the window lost focus).
    static void ReleaseAll();
    /// Forgets every held key, button and finger at once (tests).
    static void Reset();
};

/// Where the keyboard's virtual fingers touch, as fractions of the screen from the lower left.
struct VirtualFingerLayout {
    Vector2 joystickCentre{0.15f, 0.22f};  ///< finger-down point of the movement keys
    float joystickReach = 0.12f;           ///< how far the finger moves from the centre, in screen heights
    Vector2 leftButton{0.69f, 0.16f};      ///< the left (pass, steal, taunt) button
    Vector2 rightButton{0.89f, 0.2f};      ///< the right (shoot, dunk, block) button
};

/// Desktop two-handed play: held keys act as fingers on the on-screen controls. WASD and the arrow
/// keys hold a finger on the joystick area, pushed toward the held direction; J holds the left button,
/// K or Space the right button. Off while the text keyboard is open.
class VirtualFingers {
public:
    static constexpr int kJoystickFinger = 10;
    static constexpr int kLeftButtonFinger = 11;
    static constexpr int kRightButtonFinger = 12;
    struct PerWorld {
        bool enabled = true;
        VirtualFingerLayout layout;
    };
    static constexpr WorldField<&PerWorld::enabled> enabled{};
    /// Members through `->` (`VirtualFingers::layout->leftButton = ...`).
    static constexpr WorldField<&PerWorld::layout> layout{};
};

/// The on-screen text keyboard (SDL text input on a desktop). Typed text edits text() while it is
/// active; Backspace erases, Return and Escape close it. Meanwhile letter, digit, space, Return and
/// Escape keys read as up (also in the frame they close it), so Escape is no back key then.
class TextKeyboard {
public:
    /// Opens the keyboard with a starting text; does nothing while one is open.
    static void Open(std::string_view text = {});
    static void Close();
    static bool active();
    static const std::string& text();
};

/// Builds this frame's input state from the feed; called by the input layer's frame step.
void AdvanceInputFrame(float deltaTime);

}  // namespace cs
