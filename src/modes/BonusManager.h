#pragma once
// Named score bonuses, collected by name. Nothing adds one.
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/ScoreBonus.h"

namespace cs {

class BonusManager : public SingletonScript<BonusManager> {
    CS_COMPONENT(BonusManager, SingletonScript<BonusManager>)
public:
    const std::vector<ScoreBonus>& Bonuses() const { return bonuses; }
    /// Adds to the bonus of that exact name, or appends a new one.
    void AddBonus(const std::string& name, int amount);
    void Reset() { bonuses.clear(); }

private:
    std::vector<ScoreBonus> bonuses;
};

}  // namespace cs
