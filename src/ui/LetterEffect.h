#pragma once
// One running effect on one letter of a text mesh (see TextEffects).
#include <array>

#include "platform/core/Math.h"

namespace cs {

enum class LetterEffectType {
    Bounce = 0,
    Rotate = 1,  ///< never created or animated
};

struct LetterEffect {
    LetterEffectType effect = LetterEffectType::Bounce;
    /// The letter's four vertices when the effect was added.
    std::array<Vector3, 4> startVertices{};
    /// The letter's four resting vertices.
    std::array<Vector3, 4> targetVertices{};
    float time = 0.0f;
    float length = 1.0f;
    /// Character index in the text.
    int letterNum = 0;
};

}  // namespace cs
