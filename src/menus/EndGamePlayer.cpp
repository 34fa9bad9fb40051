/*
 * On waking, lowers the shadow of the Player on the same object to local height -0.06, keeping x
 * and z, and sets its animator to idle 0; without a Player it does nothing.
 */
#include "menus/EndGamePlayer.h"

#include "platform/content/Register.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"

namespace cs {

CS_REGISTER_COMPONENT(EndGamePlayer)

void EndGamePlayer::Awake() {
    player = GetComponent<Player>();
    Player* p = player.get();
    if (!p) return;
    if (Transform* shadow = p->shadowTransform.get()) {
        const Vector3 at = shadow->localPosition();
        shadow->SetLocalPosition({at.x, -0.06f, at.z});
    }
    if (PlayerAnimator* animator = p->playerAnimator.get()) animator->SetIdle(0);
}

}  // namespace cs
