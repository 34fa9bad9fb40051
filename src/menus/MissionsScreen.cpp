#include "menus/MissionsScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionsScreen)

MissionsScreen* MissionsScreen::i() {
    if (MissionsScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<MissionsScreen>();
    if (!instance) Log::Error("Error: There needs to be exactly one MissionsScreen in the scene.");
    return instance.get();
}

RoutineHandle MissionsScreen::ShowCompleted(MissionScreenPlacement) {
    Visible = true;
    return StartRoutine("ShowCompletedHelper", ShowCompletedHelper());
}

Routine MissionsScreen::ShowCompletedHelper() { co_await WaitWhile([this] { return Visible; }); }

}  // namespace cs
