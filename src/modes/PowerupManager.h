#pragma once
// The one timed powerup a scored powerup hotspot grants, and the score multiplier of every basket.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/Powerup.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class PowerupManager : public SingletonScript<PowerupManager> {
    CS_COMPONENT(PowerupManager, SingletonScript<PowerupManager>)
public:
    static void Describe(Fields<PowerupManager>& f);

    /// Played when a powerup starts.
    AudioCrumb powerUpActivate;
    /// The powerups in force, in the order granted (never more than one).
    std::vector<Powerup> activePowerups;

    /// Grants a powerup for that many seconds of game time, unless one is active.
    void Add(HotspotPowerup t, float time);
    bool Active() const { return !activePowerups.empty(); }
    bool PowerupActive(HotspotPowerup t) const;
    /// The first active powerup, or null.
    const Powerup* RecentlyAdded() const { return activePowerups.empty() ? nullptr : &activePowerups.front(); }
    void Remove(HotspotPowerup t);
    /// 3 with triple points, else 2 with double points, else 1.
    float ScoreMultiplier() const;

    void Awake() override { activePowerups.reserve(1); }
    void Update() override;
};

}  // namespace cs
