/*
 * Keeps at most one running powerup in a list. Add refuses a grant while one runs, Update takes
 * the frame time off it and drops it once the time is below zero, and the score multiplier follows
 * from what the list holds when asked. The banner goes up with a grant and comes down when a
 * countdown leaves the list empty.
 */
#include "modes/PowerupManager.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "simulation/OptionalSingleton.h"
#include "ui/PowerupUI.h"

namespace cs {

CS_REGISTER_COMPONENT(PowerupManager)

void PowerupManager::Describe(Fields<PowerupManager>& f) { f.Add("powerUpActivate", &PowerupManager::powerUpActivate); }

void PowerupManager::Add(HotspotPowerup t, float time) {
    if (!activePowerups.empty()) return;
    powerUpActivate.Play();
    activePowerups.push_back({t, time});
    if (PowerupUI* banner = OptionalSingleton<PowerupUI>()) banner->Show(activePowerups.back());
}

bool PowerupManager::PowerupActive(HotspotPowerup t) const {
    return std::any_of(activePowerups.begin(), activePowerups.end(), [t](const Powerup& p) { return p.type == t; });
}

void PowerupManager::Remove(HotspotPowerup t) {
    std::erase_if(activePowerups, [t](const Powerup& p) { return p.type == t; });
}

float PowerupManager::ScoreMultiplier() const {
    if (PowerupActive(HotspotPowerup::TriplePoints)) return 3.0f;
    if (PowerupActive(HotspotPowerup::DoublePoints)) return 2.0f;
    return 1.0f;
}

void PowerupManager::Update() {
    if (activePowerups.empty()) return;
    for (size_t i = 0; i < activePowerups.size(); ++i) {
        activePowerups[i].timeLeft -= Time::deltaTime;
        // A time of exactly 0 still counts as active for one more frame.
        if (activePowerups[i].timeLeft < 0.0f) {
            activePowerups.erase(activePowerups.begin() + static_cast<long>(i));
            // The erase moved the later entries down, so the walk ends here rather than go on with
            // a stale index.
            break;
        }
    }
    if (activePowerups.empty())
        if (PowerupUI* banner = OptionalSingleton<PowerupUI>(); banner && banner->Visible()) banner->Hide(false);
}

}  // namespace cs
