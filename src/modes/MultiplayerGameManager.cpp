#include "modes/MultiplayerGameManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplayerGameManager)

void MultiplayerGameManager::Describe(Fields<MultiplayerGameManager>& f) {
    f.Add("multiplayerGame", &MultiplayerGameManager::multiplayerGame);
}

bool MultiplayerGameManager::IsMultiplayerGame() {
    if (!Exists()) return false;
    MultiplayerGameManager* m = i();
    return m && m->multiplayerGame;
}

}  // namespace cs
