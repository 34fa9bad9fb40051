#pragma once
// On the title character: its player and animator.
#include "foundation/Script.h"

namespace cs {

class Player;
class PlayerAnimator;

class TitlePlayer : public Script {
    CS_COMPONENT(TitlePlayer, Script)
public:
    /// Not read by anything.
    int idleAnimation = 1;
    Ref<cs::Player> player;
    Ref<cs::PlayerAnimator> playerAnimator;

    cs::Player* Player() const;
    cs::PlayerAnimator* PlayerAnimator() const;

    void OnEnable() override;
    void StartShooting() {}
};

}  // namespace cs
