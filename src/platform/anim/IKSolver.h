#pragma once
// Analytic inverse kinematics on bone transforms.
#include "platform/core/Transform.h"

namespace cs {

/// Bends a two-bone limb (upper, lower, end) so that end reaches lerp(end, target, weight).
/// bendAxis is used to bend a straight limb (world axis the joint turns about).
void SolveTwoBoneIK(Transform* upper, Transform* lower, Transform* end, const Vector3& target, float weight,
                    const Vector3& bendAxis);

/// Turns bone so its forward axis points toward target by weight, at most maxAngle degrees.
void TurnToward(Transform* bone, const Vector3& target, float weight, float maxAngle);

}  // namespace cs
