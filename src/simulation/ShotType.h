#pragma once
#include "platform/content/Fields.h"

namespace cs {

/// The kind of shot reported with every shoot, score and miss.
enum class ShotType : int {
    Jump = 0,
    Dunk = 1,
    Machine = 2,  ///< fired by the ball machine, no shooter
    AlleyOop = 3,
};

inline bool IsKnownShotType(int value) { return value >= 0 && value <= static_cast<int>(ShotType::AlleyOop); }

template <>
struct EnumNames<ShotType> {
    static constexpr EnumName<ShotType> values[] = {
        {"Jump", ShotType::Jump}, {"Dunk", ShotType::Dunk}, {"Machine", ShotType::Machine}, {"AlleyOop", ShotType::AlleyOop}};
};

}  // namespace cs
