#pragma once
// One named score bonus and its amount.
#include <string>

namespace cs {

struct ScoreBonus {
    std::string name;
    int amount = 0;

    ScoreBonus(std::string n, int a) : name(std::move(n)), amount(a) {}
};

}  // namespace cs
