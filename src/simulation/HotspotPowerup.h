#pragma once

namespace cs {

/// What a powerup hotspot grants when scored.
enum class HotspotPowerup : int { FillRack = 0, Revive = 1, NoCones = 2, DoublePoints = 3, TriplePoints = 4 };

}  // namespace cs
