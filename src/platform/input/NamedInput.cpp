// Keys and axes looked up by the names content and game code use.
#include <algorithm>
#include <array>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace cs {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// The size must equal the number of rows: spare entries would have an empty name and match an
// empty lookup. Matching is exact and case-sensitive, and several names may share a key: "escape",
// "back" and "menu" read the same one.
constexpr std::array<NamedKey, 30> kNamedKeys{{
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},          {"return", KeyCode::Return},
    {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},    {"space", KeyCode::Space},
    {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},   {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},    {"left shift", KeyCode::LeftShift}, {"right shift", KeyCode::RightShift},
    {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl}, {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},  {"f1", KeyCode::F1},            {"f2", KeyCode::F2},
    {"f3", KeyCode::F3},               {"f4", KeyCode::F4},            {"f5", KeyCode::F5},
    {"f6", KeyCode::F6},               {"f7", KeyCode::F7},            {"f8", KeyCode::F8},
    {"f9", KeyCode::F9},               {"f10", KeyCode::F10},          {"f11", KeyCode::F11},
    {"f12", KeyCode::F12},             {"back", KeyCode::Escape},      {"menu", KeyCode::Escape},
}};

/// Face buttons by joystick button number, in both common numberings (0-3 and 16-19).
bool PadButtonNamed(std::string_view name, PadButton& out) {
    constexpr std::string_view prefix = "joystick button ";
    if (!name.starts_with(prefix)) return false;
    // "joystick button 17" leaves "17", which is B. The rest is compared as text, so "joystick
    // button 4" matches nothing and `out` stays untouched.
    std::string_view n = name.substr(prefix.size());
    constexpr std::array<std::pair<std::string_view, PadButton>, 8> kButtons{{
        {"0", PadButton::A}, {"1", PadButton::B}, {"2", PadButton::X}, {"3", PadButton::Y},
        {"16", PadButton::A}, {"17", PadButton::B}, {"18", PadButton::X}, {"19", PadButton::Y},
    }};
    for (const auto& [number, button] : kButtons)
        if (n == number) {
            out = button;
            return true;
        }
    return false;
}

// Writes `out` only when it returns true.
bool KeyNamed(std::string_view name, KeyCode& out) {
    if (name.size() == 1) {
        char c = name[0];
        // Relies on A to Z, and below on Alpha0 to Alpha9, standing without gaps in KeyCode: 'c'
        // is A + 2, which is C. A capital letter falls through to the table, which has no
        // one-letter names, and stays unknown.
        if (c >= 'a' && c <= 'z') return out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')), true;
        if (c >= '0' && c <= '9')
            return out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')), true;
    }
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return out = k.key, true;
    return false;
}

enum class Edge { Held, Down, Up };

// Tries keys first, then pad buttons. Both locals start uninitialised and are read only after
// their lookup has returned true. Keys go through the KeyCode overloads, so the open text keyboard
// hides letters here too; pad buttons are not hidden.
bool KeyByName(std::string_view name, Edge edge) {
    KeyCode key;
    PadButton button;
    if (KeyNamed(name, key))
        return edge == Edge::Held ? Input::GetKey(key) : edge == Edge::Down ? Input::GetKeyDown(key) : Input::GetKeyUp(key);
    if (PadButtonNamed(name, button))
        return edge == Edge::Held   ? Input::GetPadButton(button)
               : edge == Edge::Down ? Input::GetPadButtonDown(button)
                                    : Input::GetPadButtonUp(button);
    // Reached on each lookup of an unknown name, so a name polled every frame reports every frame.
    Log::Error("Input Key named: " + std::string(name) + " is unknown");
    return false;
}

// Two keys for the same side count once, and opposite sides cancel: LeftArrow with A gives -1,
// LeftArrow with D gives 0.
float KeyAxis(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
    float v = 0.0f;
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt)) v -= 1.0f;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt)) v += 1.0f;
    return v;
}

}  // namespace

bool Input::GetKey(std::string_view name) { return KeyByName(name, Edge::Held); }
bool Input::GetKeyDown(std::string_view name) { return KeyByName(name, Edge::Down); }
bool Input::GetKeyUp(std::string_view name) { return KeyByName(name, Edge::Up); }

// Keys and stick are added and then clamped: D with the stick at 0.5 makes 1.5 and reads 1, while
// A with the stick at 0.4 reads -0.6. The stick comes in raw, without the dead zone the virtual
// joystick finger applies. While the text keyboard is open the letters drop out, but the arrow
// keys still count.
float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal")
        return std::clamp(KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D) +
                              GetPadAxis(PadAxis::LeftX), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W) +
                              GetPadAxis(PadAxis::LeftY), -1.0f, 1.0f);
    Log::Error("Input Axis " + std::string(name) + " is not setup.");
    return 0.0f;
}

}  // namespace cs
