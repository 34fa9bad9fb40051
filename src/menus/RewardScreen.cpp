#include "menus/RewardScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(RewardScreen)

RewardScreen* RewardScreen::Current() {
    if (RewardScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<RewardScreen>();
    return instance.get();
}

RoutineHandle RewardScreen::Show() {
    visible = true;
    return StartRoutine("ShowHelper", ShowHelper());
}

Routine RewardScreen::ShowHelper() { co_await WaitWhile([this] { return visible; }); }

}  // namespace cs
