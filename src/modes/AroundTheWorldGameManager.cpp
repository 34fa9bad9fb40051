#include "modes/AroundTheWorldGameManager.h"

#include <algorithm>

#include "modes/GameState.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "platform/content/Register.h"
#include "simulation/Hotspot.h"

namespace cs {

CS_REGISTER_COMPONENT(AroundTheWorldGameManager)

Hotspot* AroundTheWorldGameManager::HotspotForID(int id) const {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && h->hotspotNum == id) return h;
    Log::Info("Didn't find hotspot with id: " + std::to_string(id));
    return nullptr;
}

void AroundTheWorldGameManager::RemoveHotspot(Hotspot* spot) {
    if (!GameState::AroundTheWorldGame()) return;
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
}

Player* AroundTheWorldGameManager::CurrentActivePlayer() const { return GameState::i()->MainPlayer().get(); }

void AroundTheWorldGameManager::UpdateControls() {
    Controller* controller = Controller::i();
    if (!controller) return;
    Player* main = GameState::i()->MainPlayer().get();
    if (main && CurrentActivePlayer() == main)
        controller->Show(false);
    else if (controller->Visible())
        controller->Hide(false);
}

}  // namespace cs
