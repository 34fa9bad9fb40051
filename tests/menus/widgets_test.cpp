/*
 * Checks how the title's reward box writes its time left, and how it locks, counts down and opens
 * again. The fixture builds the objects by hand instead of loading a scene, and the countdown
 * moves when a test advances the clock and then steps the world. A press goes through
 * WatchVideoPressed to the scripted adverts, whose payout shows the reward window and locks the
 * box. CloudPrefs remembers whether the player has been asked before, which decides if a press
 * starts the video at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "foundation/TimestampManager.h"
#include "menus/RewardScreen.h"
#include "menus/TitleWidgets.h"
#include "online/AdManager.h"
#include "platform/render/TextMesh.h"
#include "platform/services/ScriptedAdverts.h"
#include "platform/services/Services.h"
#include "support/FixedLocalClock.h"
#include "support/TestWorld.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

TEST(TitleWidgetsTime, MinutesAndSecondsWithoutLeadingZeros) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Both parts are written even when zero, and neither is padded: 299 is 4 * 60 + 59, while 59
    // still gets its "0m".
    for (const Case c : {Case{300, "5m 0s"}, Case{299, "4m 59s"}, Case{60, "1m 0s"}, Case{59, "0m 59s"}})
        EXPECT_EQ(TitleWidgets::TimeString(c.seconds), c.text);
}

// The reward box: a widget group with the box button and its time-left label, the stamps, a reward
// window without cards and scripted adverts, on a pinned local clock.
class RewardBox : public ::testing::Test {
public:
    void SetUp() override {
        // Installed before AdManager is added, so the scripted service is already in place for it.
        // The repeated payout test casts the service back to this type.
        Services::Get().SetAdverts(std::make_unique<ScriptedAdverts>());
        GameObject* stamps = GameObject::Create("Stamps");
        stamps->AddComponent<TimestampManager>();
        stamps->AddComponent<AdManager>();
        reward = GameObject::Create("Rewards")->AddComponent<RewardScreen>();
        GameObject* group = GameObject::Create("Widgets");
        // Kept inactive until the button and label are assigned below, so TitleWidgets first
        // becomes active with both references set.
        group->SetActive(false);
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(group->transform(), false);
        GameObject* label = GameObject::Create("Time Left");
        label->transform()->SetParent(group->transform(), false);
        widgets = group->AddComponent<TitleWidgets>();
        widgets->rewardButton = box->AddComponent<UIButton>();
        widgets->rewardTimeLeft = label->AddComponent<TextMesh>();
        group->SetActive(true);
        world.Step();
    }

    // Members are built in this order and destroyed in reverse, so the preferences and the clock
    // outlive the world that runs on them.
    PrefsSandbox sandbox;
    FixedLocalClock clock;
    TestWorld world;
    RewardScreen* reward = nullptr;
    TitleWidgets* widgets = nullptr;
};

TEST_F(RewardBox, WithoutAStampTheBoxIsOpenAndThePaidVideoLocksItForFiveMinutes) {
    widgets->Show();
    EXPECT_TRUE(widgets->Visible());
    EXPECT_TRUE(widgets->rewardButton->AcceptsInput());
    EXPECT_FALSE(widgets->rewardTimeLeft->gameObject()->activeSelf());

    CloudPrefs::SetInt("ShownTitleRewardBoxDialog", 1);  // asked before: the video starts at once
    widgets->WatchVideoPressed(widgets->rewardButton.get());
    world.Step(3);  // the scripted advert pays out at the next poll
    EXPECT_TRUE(reward->Visible());
    EXPECT_FALSE(widgets->rewardButton->AcceptsInput());
    ASSERT_TRUE(widgets->rewardTimeLeft->gameObject()->activeSelf());
    EXPECT_EQ(widgets->rewardTimeLeft->text(), "5m 0s");

    // 300 - 61 leaves 239 seconds, which is 3 * 60 + 59.
    clock.Advance(61);
    world.Step();
    EXPECT_EQ(widgets->rewardTimeLeft->text(), "3m 59s");
    // 301 seconds have now passed in all, one more than the lock lasts.
    clock.Advance(240);
    world.Step();
    EXPECT_TRUE(widgets->rewardButton->AcceptsInput());
    EXPECT_FALSE(widgets->rewardTimeLeft->gameObject()->activeSelf());
}

TEST_F(RewardBox, ARepeatedPayoutNotificationGrantsNothingMore) {
    widgets->Show();
    CloudPrefs::SetInt("ShownTitleRewardBoxDialog", 1);
    widgets->WatchVideoPressed(widgets->rewardButton.get());
    world.Step(3);
    ASSERT_TRUE(reward->Visible());
    // Hidden first, so that a window visible at the end could only come from a second grant.
    reward->Hide();
    static_cast<ScriptedAdverts&>(Services::Get().adverts()).rewardedVideoRewardedEvent.Raise("TitleRewardBox");
    world.Step();
    EXPECT_FALSE(reward->Visible());
}

// The flag is stored by the press itself, before any answer is given.
TEST_F(RewardBox, TheFirstPressAsksOnceWhateverTheAnswer) {
    EXPECT_EQ(CloudPrefs::GetInt("ShownTitleRewardBoxDialog", 0), 0);
    widgets->WatchVideoPressed(widgets->rewardButton.get());
    EXPECT_EQ(CloudPrefs::GetInt("ShownTitleRewardBoxDialog", 0), 1);
    world.Step(3);
    EXPECT_FALSE(reward->Visible());  // no video without an answer
}

}  // namespace
}  // namespace cs::test
