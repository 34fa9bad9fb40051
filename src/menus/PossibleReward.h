#pragma once
// One prize a scratch card may show: an item by id or an amount of coins.
#include "platform/content/Fields.h"

namespace cs {

enum class ScratchRewardType : int { Coins = 0, Dunk = 1, Team = 2, Shoes = 3, Ball = 4 };

template <>
struct EnumNames<ScratchRewardType> {
    static constexpr EnumName<ScratchRewardType> values[] = {{"Coins", ScratchRewardType::Coins},
                                                             {"Dunk", ScratchRewardType::Dunk},
                                                             {"Team", ScratchRewardType::Team},
                                                             {"Shoes", ScratchRewardType::Shoes},
                                                             {"Ball", ScratchRewardType::Ball}};
};

struct PossibleReward {
    ScratchRewardType type = ScratchRewardType::Coins;
    /// Item id, or the coin amount.
    int number = 0;

    PossibleReward() = default;
    PossibleReward(ScratchRewardType t, int n) : type(t), number(n) {}
    bool operator==(const PossibleReward&) const = default;
};

}  // namespace cs
