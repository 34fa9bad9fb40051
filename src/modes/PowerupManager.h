#pragma once
// Powerups granted by hotspots. Here: which are active, for how long, and the score multiplier.
#include <vector>

#include "foundation/SingletonScript.h"
#include "simulation/HotspotPowerup.h"

namespace cs {

class PowerupManager : public SingletonScript<PowerupManager> {
    CS_COMPONENT(PowerupManager, SingletonScript<PowerupManager>)
public:
    struct Active {
        HotspotPowerup type;
        float secondsLeft;
    };
    /// The powerups in force, in the order granted.
    std::vector<Active> active;

    /// Grants a powerup for that many seconds of game time.
    void Add(HotspotPowerup pu, float seconds);
    bool IsActive(HotspotPowerup pu) const;
    /// 3 with triple points, else 2 with double points, else 1.
    float ScoreMultiplier() const;

    void Update() override;
};

}  // namespace cs
