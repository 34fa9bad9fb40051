/*
 * Caches the player found on its own object and that player's animator at each enable; without a
 * player, the animator is cleared too.
 */
#include "menus/TitlePlayer.h"

#include "platform/content/Register.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"

namespace cs {

CS_REGISTER_COMPONENT(TitlePlayer)

cs::Player* TitlePlayer::Player() const { return player.get(); }
cs::PlayerAnimator* TitlePlayer::PlayerAnimator() const { return playerAnimator.get(); }

void TitlePlayer::OnEnable() {
    player = GetComponent<cs::Player>();
    playerAnimator = player ? player->playerAnimator.get() : nullptr;
}

}  // namespace cs
