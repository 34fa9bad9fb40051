/*
 * Translates SDL events into InputFeed calls and application state. Pump starts the devices once,
 * then drains SDL's queue through Handle, which picks a handler by event type. The handlers
 * convert SDL's codes, ids and top-left coordinates to the engine's own; touches, buttons and keys
 * are only queued there, and take effect when AdvanceInputFrame runs. Finger slots and open pads
 * are kept for the whole process, whereas the window's pause flags belong to the current world.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/WorldContext.h"
#include "platform/input/Input.h"

namespace cs {

namespace {

// ---------------------------------------------------------------- keys

KeyCode Offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

// The range checks need both SDL's scancodes and KeyCode to run without gaps: SDL_SCANCODE_C is A
// + 2 on both sides. Scancodes name physical positions, so WASD stays in place on other keyboard
// layouts. Unmapped keys give None, which HandleKey drops.
KeyCode MapScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Offset(KeyCode::A, sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Offset(KeyCode::F1, sc - SDL_SCANCODE_F1);
    switch (sc) {
        // SDL places 0 after 9, while KeyCode places Alpha0 before Alpha1, so the digit range
        // above cannot cover it.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // the back key
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// ---------------------------------------------------------------- positions

/// Window coordinates (top-left origin) to screen pixels from the lower left.
Vector2 WindowToScreen(Uint32 windowId, int x, int y) {
    // Stands in when the window id is no longer known: the scale is then 1.
    int w = Screen::width, h = Screen::height;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    float sx = w > 0 ? static_cast<float>(Screen::width) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(Screen::height) / static_cast<float>(h) : 1.0f;
    // The -1 puts the window's bottom row at 0. With a 600-high window and a 1200-high screen, y =
    // 599 gives 0 and y = 0 gives 599 * 2 = 1198.
    return {static_cast<float>(x) * sx, static_cast<float>(h - 1 - y) * sy};
}

/// Normalised touch coordinates (top-left origin) to screen pixels from the lower left.
Vector2 TouchToScreen(float x, float y) {
    // Clamping keeps touches at or past the edge on the screen. On a 1000-high screen y = 0.25
    // becomes 750.
    return {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(Screen::width),
            (1.0f - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(Screen::height)};
}

// ---------------------------------------------------------------- touch fingers

/// SDL's 64-bit finger ids to small finger numbers 0..9 (the lowest free one).
struct FingerSlots {
    // A finger is known by its device and finger id together.
    struct Slot {
        bool used = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };
    // Ten slots keep real fingers at 0 to 9, below the virtual fingers, which start at 10.
    std::array<Slot, 10> slots;

    int Find(SDL_TouchID t, SDL_FingerID f) const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].used && slots[i].touch == t && slots[i].finger == f) return static_cast<int>(i);
        return -1;
    }
    // Does not look for an existing entry, so call Find first or one finger could hold two slots.
    int Take(SDL_TouchID t, SDL_FingerID f) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].used) {
                slots[i] = {true, t, f};
                return static_cast<int>(i);
            }
        return -1;  // more fingers than we follow
    }
    // The old ids stay in the slot, which is why Find checks `used` first. `i` must be a valid
    // slot, not -1.
    void Free(int i) { slots[static_cast<size_t>(i)].used = false; }
};

FingerSlots& Fingers() {
    static FingerSlots f;
    return f;
}

void HandleFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; the mouse is finger 0 already
    // Takes effect at once, unlike the queued touches, and stops later mouse events from also
    // driving finger 0, which a real finger may now own.
    InputFeed::SetTouchDevice(true);
    Vector2 at = TouchToScreen(e.x, e.y);
    FingerSlots& slots = Fingers();
    int id = slots.Find(e.touchId, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (id < 0) id = slots.Take(e.touchId, e.fingerId);
        // With all ten slots taken the id is -1 and the touch is dropped; its later motion and
        // release find no slot and are ignored too.
        if (id >= 0) InputFeed::TouchDown(id, at);
    } else if (id >= 0 && e.type == SDL_FINGERMOTION) {
        InputFeed::TouchMove(id, at);
    } else if (id >= 0 && e.type == SDL_FINGERUP) {
        InputFeed::TouchUp(id, at);
        // The number can be reused at once. If a new finger takes it before the next frame,
        // ApplyTouch holds that touch back until the old one has shown its end.
        slots.Free(id);
    }
}

// ---------------------------------------------------------------- game pads

std::vector<SDL_GameController*>& Pads() {
    static std::vector<SDL_GameController*> pads;
    return pads;
}

// Takes a device index, which is only good for opening; ClosePad takes the instance id, which
// stays with the pad while it is connected.
void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Game pad could not be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (SDL_GameController* p : Pads())
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            SDL_GameControllerClose(pad);  // already open; Open only added a reference
            return;
        }
    Pads().push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
    auto& pads = Pads();
    for (size_t i = 0; i < pads.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) {
            SDL_GameControllerClose(pads[i]);
            pads.erase(pads.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void HandlePadAxis(const SDL_ControllerAxisEvent& e) {
    // The cast below needs PadAxis to keep SDL's axis order.
    if (e.axis >= static_cast<int>(PadAxis::Count)) return;
    // SDL's range is -32768 to 32767, so the low end comes out just past -1 and InputFeed::PadAxis
    // clamps it. A half-pulled trigger at 16384 gives about 0.5.
    float v = static_cast<float>(e.value) / 32767.0f;
    bool stickY = e.axis == SDL_CONTROLLER_AXIS_LEFTY || e.axis == SDL_CONTROLLER_AXIS_RIGHTY;
    InputFeed::PadAxis(static_cast<PadAxis>(e.axis), stickY ? -v : v);  // sticks report y up
}

void HandlePadButton(const SDL_ControllerButtonEvent& e) {
    // Buttons SDL numbers beyond DpadRight, such as paddles, are ignored. PadButton must keep
    // SDL's order for the cast.
    if (e.button >= static_cast<int>(PadButton::Count)) return;
    InputFeed::PadButton(static_cast<PadButton>(e.button), e.type == SDL_CONTROLLERBUTTONDOWN);
}

// ---------------------------------------------------------------- mouse, keys, window

void HandleMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) InputFeed::SetTouchDevice(true);  // a finger acting as the pointer
    // SDL counts the middle button as 2 and the right as 3, whereas Input uses 1 for right and 2
    // for middle. Extra buttons are dropped.
    int button = e.button == SDL_BUTTON_LEFT ? 0 : e.button == SDL_BUTTON_RIGHT ? 1 : e.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (button < 0) return;
    // The position must be queued before the button, because InputFeed::MouseButton places finger
    // 0 at the last queued pointer position.
    InputFeed::MouseMove(WindowToScreen(e.windowID, e.x, e.y));
    InputFeed::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
}

void HandleKey(const SDL_KeyboardEvent& e) {
    // A repeat is not a new press; passed on, it could press a key again that ReleaseAll had let
    // go.
    if (e.repeat) return;
    KeyCode k = MapScancode(e.keysym.scancode);
    if (k != KeyCode::None) InputFeed::Key(k, e.type == SDL_KEYDOWN);
}

/// The window's state in the current world: the application is paused while it is minimised or
/// has lost the focus.
struct WindowState {
    // Two flags, because the causes end separately: a window restored without focus stays paused.
    bool minimised = false;
    bool unfocused = false;
};

void HandleWindow(const SDL_WindowEvent& e) {
    WindowState& w = WorldContext::Current().Get<WindowState>();
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: AppEvents::quitRequested = true; return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Queues the releases, so nothing stays held while another window has the focus.
            InputFeed::ReleaseAll();
            w.unfocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: w.unfocused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: w.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: w.minimised = false; break;
        // Other window events leave the pause state alone.
        default: return;
    }
    Application::SetPaused(w.minimised || w.unfocused);
}

/// Once: game pads on, and text input off until the text keyboard opens (SDL starts it with video).
void StartDevices() {
    static bool started = false;
    if (started) return;
    // Set before the attempt, so a failed start is not tried again every frame.
    started = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Game pads are unavailable: ") + SDL_GetError());
    // The text keyboard may have been opened before the first pump; stopping input then would cut
    // off its typing.
    if (!TextKeyboard::active()) SDL_StopTextInput();
}

}  // namespace

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: AppEvents::quitRequested = true; break;
        case SDL_WINDOWEVENT: HandleWindow(e.window); break;
        case SDL_MOUSEMOTION:
            // Must come before MouseMove, which would otherwise queue a finger 0 move as well.
            if (e.motion.which == SDL_TOUCH_MOUSEID) InputFeed::SetTouchDevice(true);
            InputFeed::MouseMove(WindowToScreen(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouseButton(e.button); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(e.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(e.key); break;
        case SDL_TEXTINPUT: InputFeed::Text(e.text.text); break;
        // For an added pad `which` is a device index, for a removed one an instance id.
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: HandlePadButton(e.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: HandlePadAxis(e.caxis); break;
        default: break;
    }
}

void SdlInput::Pump() {
    // Comes before polling, so the added events SDL raises for pads already plugged in can be read
    // in this same pump.
    StartDevices();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlInput::Shutdown() {
    // Once the subsystem has quit, SDL has closed the pads itself and these pointers must not be
    // used. Clearing the list makes a second call harmless.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        for (SDL_GameController* p : Pads()) SDL_GameControllerClose(p);
    Pads().clear();
}

}  // namespace cs
