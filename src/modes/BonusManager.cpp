/*
 * Merges score bonuses by exact name with a linear search, so each name keeps one entry, in the
 * order first added.
 */
#include "modes/BonusManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BonusManager)

void BonusManager::AddBonus(const std::string& name, int amount) {
    for (ScoreBonus& b : bonuses)
        if (b.name == name) {
            b.amount += amount;
            return;
        }
    bonuses.emplace_back(name, amount);
}

}  // namespace cs
