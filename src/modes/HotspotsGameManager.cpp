#include "modes/HotspotsGameManager.h"

#include <algorithm>

#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "simulation/Coin.h"
#include "simulation/Hotspot.h"

namespace cs {

CS_REGISTER_COMPONENT(HotspotsGameManager)

void HotspotsGameManager::Describe(Fields<HotspotsGameManager>& f) {
    f.Add("hotspotsGameTime", &HotspotsGameManager::hotspotsGameTime)
        .Add("hotspotsMPGameTime", &HotspotsGameManager::hotspotsMPGameTime)
        .Add("coinPrefab", &HotspotsGameManager::coinPrefab);
}

Hotspot* HotspotsGameManager::HotspotForID(int id) const {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && h->hotspotNum == id) return h;
    Log::Info("Didn't find hotspot with id: " + std::to_string(id));
    return nullptr;
}

void HotspotsGameManager::RemoveHotspot(Hotspot* spot) {
    if (!GameState::HotspotsGame()) return;
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
}

void HotspotsGameManager::NewGame(GameType type) {
    (void)type;
    hotspots.clear();
}

RoutineHandle HotspotsGameManager::TutorialHelper() { return StartRoutine("TutorialHelper", TutorialHelperRoutine()); }

Routine HotspotsGameManager::TutorialHelperRoutine() { co_return; }

}  // namespace cs
