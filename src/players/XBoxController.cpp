/*
 * Looks up a button name in buttonDict and polls the platform's Input with the key found there. An
 * unknown name reads as not pressed, while axis names pass through unchanged.
 */
#include "players/XBoxController.h"

#include "platform/content/Register.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(XBoxController)

void XBoxController::OnEnable() {
    main = this;
    buttonDict = {{"A", "joystick button 16"}, {"B", "joystick button 17"}};
}

void XBoxController::OnDisable() {
    // Clears main only if it is still this one, so disabling an older instance keeps a newer one
    // in place.
    if (main.get() == this) main = nullptr;
}

const std::string* XBoxController::KeyFor(std::string_view name) const {
    for (const auto& [button, key] : buttonDict)
        if (button == name) return &key;
    // Logged on each failed lookup, so polling an unknown name every frame warns every frame.
    Log::Warning("Didn't find XBox Controller Button named: " + std::string(name));
    return nullptr;
}

bool XBoxController::GetButton(std::string_view name) const {
    const std::string* key = KeyFor(name);
    return key && Input::GetKey(*key);
}

bool XBoxController::GetButtonDown(std::string_view name) const {
    const std::string* key = KeyFor(name);
    return key && Input::GetKeyDown(*key);
}

bool XBoxController::GetButtonUp(std::string_view name) const {
    const std::string* key = KeyFor(name);
    return key && Input::GetKeyUp(*key);
}

float XBoxController::GetAxis(std::string_view name) const { return Input::GetAxis(name); }

}  // namespace cs
