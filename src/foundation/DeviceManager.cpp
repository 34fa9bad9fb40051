/*
 * Applies the screen and touch settings when the component awakes, and builds a system description
 * from uname on request.
 */
#include "foundation/DeviceManager.h"

#include <sys/utsname.h>

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(DeviceManager)

void DeviceManager::Awake() {
    // A later manager that awakes replaces the earlier one here.
    instance = this;
    Screen::sleepTimeout = -1;
    Input::multiTouchEnabled = true;
}

std::string DeviceManager::OSVersion() {
    utsname u{};
    std::string text = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("unknown");
    Log::Info(text);
    return text;
}

}  // namespace cs
