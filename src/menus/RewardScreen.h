#pragma once
// The scratch-off reward window: it slides in with a row of cards, each hiding a drawn reward; the
// player scratches one, presses continue, and the reward is shown, grown and granted.
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "menus/PossibleReward.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"

namespace cs {

class Collider;
class ScratchOffItem;
class ScratchReward;
class UIButton;

class RewardScreen : public SingletonScript<RewardScreen> {
    CS_COMPONENT(RewardScreen, SingletonScript<RewardScreen>)
public:
    static void Describe(Fields<RewardScreen>& f);
    static void Messages(MessageMap<RewardScreen>& m);

    Ref<UIButton> continueButton;
    std::shared_ptr<AudioClip> presentWinningsClip;
    /// The cards, in order.
    std::vector<Ref<ScratchOffItem>> scratchOffItems;
    Ref<ScratchOffItem> choosenItem;
    /// One slot per card, in the cards' order.
    std::vector<Ref<Transform>> rewardTransforms;
    /// Reward templates per kind; coinRewardHigh for 1000 coins or more.
    Ref<ScratchReward> coinReward, coinRewardHigh, teamReward, dunkReward, ballReward, shoeReward;
    Ref<Transform> windowTransform;
    /// Easing of the slide-in over normalised time.
    AnimationCurve slideInCurve;
    /// Screen-covering collider enabled while the window is open.
    Ref<Collider> inputBlocker;

    bool visible = false;
    bool hasScratched = false;
    /// The reward objects of the current opening, in card order.
    std::vector<Ref<ScratchReward>> possibleRewards;
    Ref<ScratchReward> scratchReward;
    /// The window's resting local position.
    Vector3 windowPos;
    bool continuePressed = false;

    bool Visible() const { return visible; }
    /// Every card has its reward placed under it.
    bool RewardsPlaced() const { return !possibleRewards.empty() && possibleRewards.size() >= rewardTransforms.size(); }

    void Awake() override;

    /// Opens the window; the handle ends after it has closed.
    RoutineHandle Show();
    /// Closes the window at once.
    void Hide();
    /// A card was scratched past three quarters; the first in an opening counts, and its reward is saved.
    void Finished(ScratchOffItem* so);
    void DisableOthers(ScratchOffItem* so);
    void ContinuePressed();

    /// The template for a drawn candidate, or null (logged) for an unknown type.
    ScratchReward* TemplateFor(const cs::PossibleReward& reward) const;

private:
    void SetBlockers(bool on);
    void PlaceRewards(bool online);
    Routine ShowHelper(float waitTime);
    Routine SlideInTransform(float length, Vector3 startOffset);
    Routine AnimateWinnings(Ref<ScratchReward> reward);
};

}  // namespace cs
