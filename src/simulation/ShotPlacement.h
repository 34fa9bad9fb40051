#pragma once

namespace cs {

/// Where a shot is taken from, for the team that takes it.
enum class ShotPlacement : int { TwoPointer = 0, ThreePointer = 1, Backcourt = 2 };

}  // namespace cs
