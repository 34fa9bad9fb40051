#include "modes/PowerupManager.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(PowerupManager)

void PowerupManager::Add(HotspotPowerup pu, float seconds) { active.push_back({pu, seconds}); }

bool PowerupManager::IsActive(HotspotPowerup pu) const {
    return std::any_of(active.begin(), active.end(), [pu](const Active& a) { return a.type == pu; });
}

float PowerupManager::ScoreMultiplier() const {
    if (IsActive(HotspotPowerup::TriplePoints)) return 3.0f;
    if (IsActive(HotspotPowerup::DoublePoints)) return 2.0f;
    return 1.0f;
}

void PowerupManager::Update() {
    for (Active& a : active) a.secondsLeft -= Time::deltaTime;
    std::erase_if(active, [](const Active& a) { return a.secondsLeft <= 0.0f; });
}

}  // namespace cs
