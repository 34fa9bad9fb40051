#pragma once
// Base of a bot's decision logic: the bot hands it the per-frame step and the look-at pass.
#include "foundation/Script.h"

namespace cs {

class Bot;

class BotAI : public Script {
    CS_COMPONENT(BotAI, Script)
public:
    /// Called once before the bot's first frame.
    virtual void Setup(Bot* bot) { (void)bot; }
    /// The per-frame step; it checks for itself whether the bot thinks.
    virtual void UpdateAI(Bot* bot) { (void)bot; }
    /// Look-at targets, from the animation's IK pass.
    virtual void AnimatorIK() {}
};

}  // namespace cs
