/*
 * Registers the animation timings, heights and curves under their content names, and answers
 * questions about dunks. The dunk choice is passed on to the CharacterManager; the dunk length is
 * a constant held here.
 */
#include "players/AnimationManager.h"

#include "platform/content/Register.h"
#include "players/CharacterManager.h"

namespace cs {

CS_REGISTER_COMPONENT(AnimationManager)

void AnimationManager::Describe(Fields<AnimationManager>& f) {
    // Each string is the name a field is registered under and is separate from the C++ member, so
    // renaming a member does not rename it there.
    f.Add("shootAnimationLength", &AnimationManager::shootAnimationLength)
        .Add("blockAnimationLength", &AnimationManager::blockAnimationLength)
        .Add("jumpBallAnimationLength", &AnimationManager::jumpBallAnimationLength)
        .Add("shootJumpHeight", &AnimationManager::shootJumpHeight)
        .Add("blockJumpHeight", &AnimationManager::blockJumpHeight)
        .Add("shootHeightCurve", &AnimationManager::shootHeightCurve)
        .Add("blockHeightCurve", &AnimationManager::blockHeightCurve)
        .Add("dunkSpeedCurve", &AnimationManager::dunkSpeedCurve)
        .Add("turnCurve", &AnimationManager::turnCurve)
        .Add("stunBackwardsCurve", &AnimationManager::stunBackwardsCurve)
        .Add("exponentialDropoffCurve", &AnimationManager::exponentialDropoffCurve)
        .Add("dribbleAnimationCurve", &AnimationManager::dribbleAnimationCurve)
        .Add("passHeightCurve", &AnimationManager::passHeightCurve)
        .Add("passSpeedCurve", &AnimationManager::passSpeedCurve)
        .Add("shotDifficultyCurve", &AnimationManager::shotDifficultyCurve)
        .Add("stealLikelyhoodCurve", &AnimationManager::stealLikelyhoodCurve)
        .Add("perfectShotTime", &AnimationManager::perfectShotTime)
        .Add("maxShotOffset", &AnimationManager::maxShotOffset)
        .Add("maxShotTime", &AnimationManager::maxShotTime);
}

// The dunk number is ignored: every dunk has the same length.
float AnimationManager::GetDunkLength(int) const { return 1.422f; }

int AnimationManager::GetRandomDunkNum(bool isMainPlayer) const {
    CharacterManager* cm = CharacterManager::i();
    // Without a CharacterManager the answer is always 1000. Otherwise the main player draws
    // through RandomUnlockedDunk and everyone else through RandomDunk.
    if (!cm) return 1000;
    return isMainPlayer ? cm->RandomUnlockedDunk() : cm->RandomDunk();
}

}  // namespace cs
