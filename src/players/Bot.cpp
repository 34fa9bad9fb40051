#include "players/Bot.h"

#include "platform/content/Register.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(Bot)

void Bot::Awake() { player = GetComponent<Player>(); }

Player* Bot::GetPlayer() const { return player.get(); }

}  // namespace cs
