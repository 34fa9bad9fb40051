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
    /// Makes the reward the player's, saved at once and whole (a team with its players' shoes): an
    /// item unlocked, coins banked for Give to count up. Once; the card that shows it is scratched.
    void Save();
    /// Grants the reward: saved unless it was, and its coins counted up with the buy-coins cue.
    void Give();

private:
    bool saved_ = false;

    void SetDunk(int num);
    void SetTeam(int num);
    void SetShoes(int num);
    void SetBall(int num);
};

}  // namespace cs
