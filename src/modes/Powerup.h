#pragma once
// One timed powerup of a Hotspots game: its kind and the seconds it still runs.
#include <string_view>

#include "simulation/HotspotPowerup.h"

namespace cs {

struct Powerup {
    HotspotPowerup type = HotspotPowerup::FillRack;
    float timeLeft = 0.0f;

    /// The display name of the kind ("Fill Rack", ..., "Triple Points"); empty for an unknown kind.
    std::string_view Name() const {
        switch (type) {
            case HotspotPowerup::FillRack: return "Fill Rack";
            case HotspotPowerup::Revive: return "Revive";
            case HotspotPowerup::NoCones: return "No Cones";
            case HotspotPowerup::DoublePoints: return "Double Points";
            case HotspotPowerup::TriplePoints: return "Triple Points";
        }
        return {};
    }
};

}  // namespace cs
