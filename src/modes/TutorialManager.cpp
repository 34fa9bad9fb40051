#include "modes/TutorialManager.h"

#include "foundation/CloudPrefs.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(TutorialManager)

void TutorialManager::Describe(Fields<TutorialManager>& f) {
    f.Add("canDunk", &TutorialManager::canDunk).Add("isActive", &TutorialManager::isActive);
}

void TutorialManager::Awake() { finishedTutorial = CloudPrefs::GetInt("FinishedTutorial", 0) == 1; }

}  // namespace cs
