#include "modes/MultiplayerGameManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplayerGameManager)

void MultiplayerGameManager::Describe(Fields<MultiplayerGameManager>& f) {
    f.Add("multiplayerGame", &MultiplayerGameManager::multiplayerGame);
}

bool MultiplayerGameManager::IsMultiplayerGame() {
    // Asked several times a frame per player: one look at the cached manager answers while it is active.
    if (MultiplayerGameManager* live = instance.get(); live && live->gameObject()->activeInHierarchy())
        return live->multiplayerGame;
    if (!Exists()) return false;
    MultiplayerGameManager* m = i();
    return m && m->multiplayerGame;
}

}  // namespace cs
