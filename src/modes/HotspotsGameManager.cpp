#include "modes/HotspotsGameManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(HotspotsGameManager)

void HotspotsGameManager::Describe(Fields<HotspotsGameManager>& f) {
    f.Add("hotspotsGameTime", &HotspotsGameManager::hotspotsGameTime)
        .Add("hotspotsMPGameTime", &HotspotsGameManager::hotspotsMPGameTime);
}

}  // namespace cs
