#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Screen.h"

namespace cs {

namespace {

struct FeedEvent {
    enum class Kind : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, Mouse, MouseButton, Key, Pad };
    Kind kind;
    int id = 0;
    bool down = false;
    Vector2 position;
};

struct Finger {
    Touch touch;
    bool endNext = false;  ///< went up in the frame it began: Ended shows next frame
    bool moved = false;
};

template <size_t N>
struct Buttons {
    std::array<bool, N> held{}, down{}, up{};
    void Begin() {
        down.fill(false);
        up.fill(false);
    }
    /// False when the button already changed this frame: the change waits for the next frame, so
    /// a press and release between two frames reads held in one frame and released in the next.
    bool Set(size_t i, bool on) {
        if (i >= N || held[i] == on) return true;
        if (down[i] || up[i]) return false;
        held[i] = on;
        (on ? down : up)[i] = true;
        return true;
    }
};

struct State {
    std::vector<FeedEvent> queue;
    std::vector<FeedEvent> later;  ///< feed events held back for the next frame
    /// Sources (kind and id) whose events wait for the next frame, so their order is kept.
    std::vector<std::pair<FeedEvent::Kind, int>> held;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    bool touchDevice = false;
    Vector2 mouse;
    Buttons<3> mouseButtons;
    Buttons<static_cast<size_t>(KeyCode::Count)> keys;
    Buttons<static_cast<size_t>(PadButton::Count)> pad;
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    Vector3 acceleration;
    std::string textQueued, text;
    bool keyboardOpen = false;
    bool typedThisFrame = false;  ///< the keyboard was open when this frame's input was applied
    std::string keyboardText;
    State() {
        // The two swap every frame, so both have the room of a busy frame's feed (a moving pointer
        // feeds two events a move).
        queue.reserve(64);
        later.reserve(64);
        held.reserve(8);
        fingers.reserve(16);
        touches.reserve(16);
    }
};

}  // namespace

template <>
inline constexpr int kHotSlot<State> = 3;

namespace {

/// The current world's input.
State& S() { return WorldContext::Current().Get<State>(); }

Finger* FindFinger(int id) {
    for (Finger& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

void Push(FeedEvent::Kind k, int id, Vector2 p = {}, bool down = false) { S().queue.push_back({k, id, down, p}); }

/// False when the event must wait for the next frame: a finger going down again while its last
/// touch still shows its end.
bool ApplyTouch(const FeedEvent& e) {
    Finger* f = FindFinger(e.id);
    switch (e.kind) {
        case FeedEvent::Kind::TouchDown:
            if (f) return !(f->endNext || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
            S().fingers.push_back({Touch{e.id, e.position, {}, 0.0f, 1, TouchPhase::Began}, false, false});
            break;
        case FeedEvent::Kind::TouchMove:
            if (!f || f->touch.phase == TouchPhase::Ended || f->touch.position == e.position) return true;
            f->touch.deltaPosition = f->touch.deltaPosition + (e.position - f->touch.position);
            f->touch.position = e.position;
            f->moved = true;
            break;
        case FeedEvent::Kind::TouchUp:
        case FeedEvent::Kind::TouchCancel: {
            if (!f || f->endNext || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled)
                return true;
            TouchPhase end = e.kind == FeedEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.kind == FeedEvent::Kind::TouchUp) f->touch.position = e.position;
            if (f->touch.phase == TouchPhase::Began)
                f->endNext = true;
            else
                f->touch.phase = end;
            break;
        }
        default: break;
    }
    return true;
}

/// The source an event belongs to: touches of one finger, one button, one key, the pointer.
std::pair<FeedEvent::Kind, int> SourceOf(const FeedEvent& e) {
    switch (e.kind) {
        case FeedEvent::Kind::TouchDown:
        case FeedEvent::Kind::TouchMove:
        case FeedEvent::Kind::TouchUp:
        case FeedEvent::Kind::TouchCancel: return {FeedEvent::Kind::TouchDown, e.id};
        case FeedEvent::Kind::Mouse: return {FeedEvent::Kind::MouseButton, 0};  // the pointer moves with its button
        default: return {e.kind, e.id};
    }
}

/// Applies one feed event; false when it has to wait for the next frame.
bool Apply(State& s, const FeedEvent& e) {
    switch (e.kind) {
        case FeedEvent::Kind::Mouse: s.mouse = e.position; return true;
        case FeedEvent::Kind::MouseButton: return s.mouseButtons.Set(static_cast<size_t>(e.id), e.down);
        case FeedEvent::Kind::Key: return s.keys.Set(static_cast<size_t>(e.id), e.down);
        case FeedEvent::Kind::Pad: return s.pad.Set(static_cast<size_t>(e.id), e.down);
        default: return ApplyTouch(e);
    }
}

/// Applies this frame's feed. A change that would undo one already made this frame (a key or
/// button let go, a finger put down again) waits for the next frame with the rest of its source's
/// events, so every quick press shows its press in one frame and its release in a later one.
void ApplyFeed(State& s) {
    s.later.clear();
    s.held.clear();
    for (const FeedEvent& e : s.queue) {
        const auto source = SourceOf(e);
        const bool waiting = std::find(s.held.begin(), s.held.end(), source) != s.held.end();
        if (!waiting && Apply(s, e)) continue;
        if (!waiting) s.held.push_back(source);
        s.later.push_back(e);
    }
    s.queue.swap(s.later);
}

// ---------------------------------------------------------------- virtual fingers

bool Pressed(const State& s, KeyCode k) {
    size_t i = static_cast<size_t>(k);
    return s.keys.held[i] || s.keys.down[i];
}

Vector2 HeldDirection(const State& s) {
    Vector2 d;
    if (Pressed(s, KeyCode::W) || Pressed(s, KeyCode::UpArrow)) d.y += 1.0f;
    if (Pressed(s, KeyCode::S) || Pressed(s, KeyCode::DownArrow)) d.y -= 1.0f;
    if (Pressed(s, KeyCode::D) || Pressed(s, KeyCode::RightArrow)) d.x += 1.0f;
    if (Pressed(s, KeyCode::A) || Pressed(s, KeyCode::LeftArrow)) d.x -= 1.0f;
    return d.normalized();
}

bool AnyMoveKey(const State& s) {
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow,
                      KeyCode::LeftArrow, KeyCode::RightArrow})
        if (Pressed(s, k)) return true;
    return false;
}

bool Pressed(const State& s, PadButton b) {
    size_t i = static_cast<size_t>(b);
    return s.pad.held[i] || s.pad.down[i];
}

/// Below this deflection the pad's left stick rests (worn sticks never read exactly zero).
constexpr float kStickDeadZone = 0.2f;

/// The pad's left stick, zero inside the dead zone, at most 1 long.
Vector2 StickDirection(const State& s) {
    Vector2 v{s.axes[static_cast<size_t>(PadAxis::LeftX)], s.axes[static_cast<size_t>(PadAxis::LeftY)]};
    const float m = v.magnitude();
    if (m <= kStickDeadZone) return {};
    return m > 1.0f ? v / m : v;
}

Vector2 ScreenPoint(Vector2 fraction) {
    return {fraction.x * static_cast<float>(Screen::width), fraction.y * static_cast<float>(Screen::height)};
}

bool IsLive(const Finger* f) {
    return f && !f->endNext && f->touch.phase != TouchPhase::Ended && f->touch.phase != TouchPhase::Canceled;
}

/// Puts a virtual finger down at `downAt`, moves a finger that was already down to `at`, or lifts it.
void DriveFinger(int id, bool want, Vector2 downAt, Vector2 at) {
    Finger* f = FindFinger(id);
    if (want && !f) {
        ApplyTouch({FeedEvent::Kind::TouchDown, id, false, downAt});
    } else if (want && IsLive(f) && f->touch.phase != TouchPhase::Began && !(f->touch.position == at)) {
        ApplyTouch({FeedEvent::Kind::TouchMove, id, false, at});
    } else if (!want && IsLive(f)) {
        ApplyTouch({FeedEvent::Kind::TouchUp, id, false, f->touch.position});
    }
}

void UpdateVirtualFingers(const State& s) {
    const VirtualFingerLayout& l = VirtualFingers::layout;
    bool on = VirtualFingers::enabled && !s.keyboardOpen;
    Vector2 stick = ScreenPoint(l.joystickCentre);
    // Keys and the pad's left stick push the same finger; together they lean no further than one.
    const Vector2 pad = StickDirection(s);
    Vector2 dir = HeldDirection(s) + pad;
    if (dir.magnitude() > 1.0f) dir = dir.normalized();
    const bool moving = AnyMoveKey(s) || pad.sqrMagnitude() > 0.0f;
    // The finger touches the centre first; from the next frame it leans toward the held direction.
    Vector2 lean = stick + dir * (l.joystickReach * static_cast<float>(Screen::height));
    DriveFinger(VirtualFingers::kJoystickFinger, on && moving, stick, lean);
    Vector2 left = ScreenPoint(l.leftButton), right = ScreenPoint(l.rightButton);
    bool pass = on && (Pressed(s, KeyCode::J) || Pressed(s, PadButton::B));
    DriveFinger(VirtualFingers::kLeftButtonFinger, pass, left, left);
    bool shoot = on && (Pressed(s, KeyCode::K) || Pressed(s, KeyCode::Space) || Pressed(s, PadButton::A));
    DriveFinger(VirtualFingers::kRightButtonFinger, shoot, right, right);
}

// ---------------------------------------------------------------- text keyboard

void EraseLastCharacter(std::string& t) {
    while (!t.empty()) {
        unsigned char c = static_cast<unsigned char>(t.back());
        t.pop_back();
        if ((c & 0xC0) != 0x80) break;  // stop after the lead byte of a UTF-8 sequence
    }
}

void UpdateTextKeyboard(State& s) {
    // Keys typed into the field this frame stay the field's even when they close it.
    s.typedThisFrame = s.keyboardOpen;
    if (!s.keyboardOpen) return;
    s.keyboardText += s.text;
    if (s.keys.down[static_cast<size_t>(KeyCode::Backspace)]) EraseLastCharacter(s.keyboardText);
    // Return finishes the entry and Escape leaves it; neither reaches the game (no back key).
    if (s.keys.down[static_cast<size_t>(KeyCode::Return)] || s.keys.down[static_cast<size_t>(KeyCode::Escape)])
        TextKeyboard::Close();
}

void SwitchSdlTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

void AdvanceInputFrame(float deltaTime) {
    State& s = S();
    // Fingers that ended last frame are gone; the rest become stationary until they move.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : s.fingers) {
        f.touch.deltaPosition = {};
        f.touch.deltaTime = deltaTime;
        f.moved = false;
        if (f.endNext) {
            f.touch.phase = TouchPhase::Ended;
            f.endNext = false;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    s.mouseButtons.Begin();
    s.keys.Begin();
    s.pad.Begin();
    ApplyFeed(s);
    UpdateVirtualFingers(s);
    for (Finger& f : s.fingers)
        if (f.moved && f.touch.phase == TouchPhase::Stationary) f.touch.phase = TouchPhase::Moved;
    s.touches.clear();
    for (const Finger& f : s.fingers) s.touches.push_back(f.touch);
    s.text.swap(s.textQueued);
    s.textQueued.clear();
    UpdateTextKeyboard(s);
}

// ---------------------------------------------------------------- feed

void InputFeed::TouchDown(int id, Vector2 p) { Push(FeedEvent::Kind::TouchDown, id, p); }
void InputFeed::TouchMove(int id, Vector2 p) { Push(FeedEvent::Kind::TouchMove, id, p); }
void InputFeed::TouchUp(int id, Vector2 p) { Push(FeedEvent::Kind::TouchUp, id, p); }
void InputFeed::TouchCancel(int id) { Push(FeedEvent::Kind::TouchCancel, id); }
void InputFeed::SetTouchDevice(bool present) { S().touchDevice = present; }

void InputFeed::MouseMove(Vector2 p) {
    Push(FeedEvent::Kind::Mouse, 0, p);
    if (!S().touchDevice) Push(FeedEvent::Kind::TouchMove, 0, p);  // the held mouse is finger 0
}

void InputFeed::MouseButton(int button, bool down) {
    Push(FeedEvent::Kind::MouseButton, button, {}, down);
    if (button != 0 || S().touchDevice) return;
    Vector2 at = S().mouse;
    for (const FeedEvent& e : S().queue)
        if (e.kind == FeedEvent::Kind::Mouse) at = e.position;
    Push(down ? FeedEvent::Kind::TouchDown : FeedEvent::Kind::TouchUp, 0, at);
}

void InputFeed::Key(KeyCode k, bool down) { Push(FeedEvent::Kind::Key, static_cast<int>(k), {}, down); }
void InputFeed::PadButton(cs::PadButton b, bool down) {
    Push(FeedEvent::Kind::Pad, static_cast<int>(b), {}, down);
    // The pad's Back is the back key, as Escape is on the keyboard (B is the left button's finger).
    if (b == cs::PadButton::Back) Push(FeedEvent::Kind::Key, static_cast<int>(KeyCode::Escape), {}, down);
}
void InputFeed::PadAxis(cs::PadAxis a, float v) {
    size_t i = static_cast<size_t>(a);
    if (i < S().axes.size()) S().axes[i] = std::clamp(v, -1.0f, 1.0f);
}
void InputFeed::Acceleration(Vector3 a) { S().acceleration = a; }
void InputFeed::Text(std::string_view t) { S().textQueued.append(t); }

void InputFeed::ReleaseAll() {
    State& s = S();
    for (const Finger& f : s.fingers) Push(FeedEvent::Kind::TouchCancel, f.touch.fingerId);
    for (size_t i = 0; i < s.mouseButtons.held.size(); ++i)
        if (s.mouseButtons.held[i]) Push(FeedEvent::Kind::MouseButton, static_cast<int>(i));
    for (size_t i = 0; i < s.keys.held.size(); ++i)
        if (s.keys.held[i]) Push(FeedEvent::Kind::Key, static_cast<int>(i));
    for (size_t i = 0; i < s.pad.held.size(); ++i)
        if (s.pad.held[i]) Push(FeedEvent::Kind::Pad, static_cast<int>(i));
    s.axes.fill(0.0f);
}

void InputFeed::Reset() {
    State& s = S();
    s.queue.clear();
    s.fingers.clear();
    s.touches.clear();
    s.mouseButtons = {};
    s.keys = {};
    s.pad = {};
    s.axes.fill(0.0f);
    s.acceleration = {};
    s.mouse = {};
    s.touchDevice = false;
    s.text.clear();
    s.textQueued.clear();
    TextKeyboard::Close();
}

// ---------------------------------------------------------------- text keyboard

void TextKeyboard::Open(std::string_view text) {
    State& s = S();
    if (s.keyboardOpen) return;
    s.keyboardOpen = true;
    s.keyboardText.assign(text);
    SwitchSdlTextInput(true);
}

void TextKeyboard::Close() {
    State& s = S();
    if (!s.keyboardOpen) return;
    s.keyboardOpen = false;
    SwitchSdlTextInput(false);
}

bool TextKeyboard::active() { return S().keyboardOpen; }
const std::string& TextKeyboard::text() { return S().keyboardText; }

// ---------------------------------------------------------------- queries

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    const auto& t = S().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchDevice; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }

static bool Pick(const std::array<bool, 3>& a, int b) { return b >= 0 && b < 3 && a[static_cast<size_t>(b)]; }
bool Input::GetMouseButton(int b) { return Pick(S().mouseButtons.held, b); }
bool Input::GetMouseButtonDown(int b) { return Pick(S().mouseButtons.down, b); }
bool Input::GetMouseButtonUp(int b) { return Pick(S().mouseButtons.up, b); }
bool Input::GetButton(std::string_view n) { return n == "Fire1" && GetMouseButton(0); }
bool Input::GetButtonDown(std::string_view n) { return n == "Fire1" && GetMouseButtonDown(0); }
bool Input::GetButtonUp(std::string_view n) { return n == "Fire1" && GetMouseButtonUp(0); }

/// Letters, digits, space, Return and Escape go to the text keyboard while it is open (and in the
/// frame they close it), not to the game.
static bool Typing(KeyCode k) {
    const State& s = S();
    return (s.keyboardOpen || s.typedThisFrame) &&
           ((k >= KeyCode::Alpha0 && k <= KeyCode::Z) || k == KeyCode::Space || k == KeyCode::Return ||
            k == KeyCode::Escape);
}
bool Input::GetKey(KeyCode k) { return !Typing(k) && S().keys.held[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return !Typing(k) && S().keys.down[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return !Typing(k) && S().keys.up[static_cast<size_t>(k)]; }
bool Input::anyKeyDown() {
    for (size_t i = 0; i < S().keys.down.size(); ++i)
        if (S().keys.down[i] && !Typing(static_cast<KeyCode>(i))) return true;
    return GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

bool Input::GetPadButton(cs::PadButton b) { return S().pad.held[static_cast<size_t>(b)]; }
bool Input::GetPadButtonDown(cs::PadButton b) { return S().pad.down[static_cast<size_t>(b)]; }
bool Input::GetPadButtonUp(cs::PadButton b) { return S().pad.up[static_cast<size_t>(b)]; }
float Input::GetPadAxis(cs::PadAxis a) { return S().axes[static_cast<size_t>(a)]; }

Vector3 Input::acceleration() { return S().acceleration; }
const std::string& Input::inputString() { return S().text; }

}  // namespace cs
