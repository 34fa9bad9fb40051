#include "menus/LevelingScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(LevelingScreen)

void LevelingScreen::Describe(Fields<LevelingScreen>& f) { f.Add("levelCap", &LevelingScreen::levelCap); }

RoutineHandle LevelingScreen::Show(float levelAmount) {
    shownAmount = levelAmount;
    visible = true;
    return StartRoutine("ShowHelper", ShowHelper());
}

Routine LevelingScreen::ShowHelper() { co_await WaitWhile([this] { return visible; }); }

}  // namespace cs
