#pragma once
// The reward object placed under a scratch card: coins, or a dunk, team, pair of shoes or ball.
#include "foundation/Script.h"
#include "menus/PossibleReward.h"

namespace cs {

class TextMesh;

class ScratchReward : public Script {
    CS_COMPONENT(ScratchReward, Script)
public:
    static void Describe(Fields<ScratchReward>& f);

    /// What the template grants (content key "rewardType": "type" names the component).
    ScratchRewardType type = ScratchRewardType::Coins;
    /// The coin amount, or the item id.
    int number = 0;
    /// The amount label of coin rewards.
    Ref<TextMesh> text;

    /// Prepares the object's look for the amount or item num.
    void Set(int num);
    /// Grants the reward.
    void Give();

private:
    void SetDunk(int num);
    void SetTeam(int num);
    void SetShoes(int num);
    void SetBall(int num);
};

}  // namespace cs
