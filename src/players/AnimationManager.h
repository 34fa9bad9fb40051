#pragma once
// Shared animation timings and curves that players, balls, the court manager, bots and controls read.
#include "foundation/SingletonScript.h"
#include "platform/anim/AnimationCurve.h"

namespace cs {

class AnimationManager : public SingletonScript<AnimationManager> {
    CS_COMPONENT(AnimationManager, SingletonScript<AnimationManager>)
public:
    static void Describe(Fields<AnimationManager>& f);

    /// Seconds of a jump shot's jump.
    float shootAnimationLength = 1.0f;
    float blockAnimationLength = 1.0f;
    float jumpBallAnimationLength = 1.0f;
    /// Peak heights, times the height curves.
    float shootJumpHeight = 5.2f;
    float blockJumpHeight = 6.5f;
    AnimationCurve shootHeightCurve, blockHeightCurve, dunkSpeedCurve, turnCurve;
    AnimationCurve stunBackwardsCurve;
    /// Scales the horizontal drift over a jump shot.
    AnimationCurve exponentialDropoffCurve;
    AnimationCurve dribbleAnimationCurve, passHeightCurve, passSpeedCurve;
    /// Shot difficulty by horizontal squared distance to the basket / 1600.
    AnimationCurve shotDifficultyCurve;
    /// Chance that a steal succeeds, by the stealer's steal ability.
    AnimationCurve stealLikelyhoodCurve;
    /// Seconds from the shot press to the ideal release.
    float perfectShotTime = 0.8f;
    /// Base half-width in seconds of the make window.
    float maxShotOffset = 0.15f;
    float maxShotTime = 1.2f;

    /// Every dunk lasts the same.
    float GetDunkLength(int dunkID) const;
    /// The main player draws among its unlocked dunks, everyone else among the whole table.
    int GetRandomDunkNum(bool isMainPlayer) const;
};

}  // namespace cs
