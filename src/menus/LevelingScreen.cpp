#include "menus/LevelingScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(LevelingScreen)

void LevelingScreen::Describe(Fields<LevelingScreen>& f) { f.Add("levelCap", &LevelingScreen::levelCap); }

}  // namespace cs
