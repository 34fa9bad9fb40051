#include "menus/MissionLevelCompletedUI.h"

#include "platform/content/Register.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionLevelCompletedUI)

MissionLevelCompletedUI* MissionLevelCompletedUI::i() { return SceneInstance<MissionLevelCompletedUI>::Get(); }
void MissionLevelCompletedUI::OnEnable() { SceneInstance<MissionLevelCompletedUI>::Set(this); }
void MissionLevelCompletedUI::OnDisable() { SceneInstance<MissionLevelCompletedUI>::Clear(this); }

}  // namespace cs
