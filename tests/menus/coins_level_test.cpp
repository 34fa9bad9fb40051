/*
 * Checks the coin balance and the player level from stored preferences through to what the screens
 * show. Tests store any preferences they need before creating the component, which takes its
 * starting values from them. Stepping the world then drives the counting and filling, so expected
 * values come from a rate multiplied by the stepped time. Level tests follow a Show call through
 * its wait for ContinuePressed and, after a level-up, to the reward window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "menus/RewardScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

class Coins : public ::testing::Test {
public:
    void SetUp() override {
        // One second of silence, so that the source has a clip to play and isPlaying can tell when
        // counting starts and stops.
        ui->countCoinsSource->clip = AudioClip::Create("count", 8000, 1, std::vector<int16_t>(8000));
    }
    CurrencyManager* Bank() { return GameObject::Create("Bank")->AddComponent<CurrencyManager>(); }
    bool CountSoundPlays() { return ui->countCoinsSource->isPlaying(); }

    // Members are built in this order and destroyed in reverse: the UI object needs a world to be
    // created in.
    PrefsSandbox sandbox;
    TestWorld world;
    UIManager* ui = GameObject::Create("UI")->AddComponent<UIManager>();
};

TEST_F(Coins, ANewPlayerHas500AndTheBalanceIsSavedAtEveryChange) {
    CurrencyManager* bank = Bank();
    EXPECT_EQ(bank->Amount(), 500);
    bank->Give(250);
    EXPECT_TRUE(bank->Spend(50));
    sandbox.Restart();
    // 500 + 250 - 50 = 700, read by a second manager after the restart, so it comes from storage.
    EXPECT_EQ(Bank()->Amount(), 700);
}

TEST_F(Coins, AMissingOrTamperedBalanceReadsAsTheDefault) {
    struct Case {
        const char* name;
        void (*store)();
    };
    const Case cases[] = {
        {"plain value without its check", [] { CloudPrefs::SetInt("Currency", 99999); }},
        {"check of another value", [] {
             // SetIntX stores 10 along with its check; SetInt then replaces the value alone, so
             // the check still belongs to 10.
             CloudPrefs::SetIntX("Currency", 10);
             CloudPrefs::SetInt("Currency", 99999);
         }},
        {"not a number", [] { PlayerPrefs::SetString("Currency", "lots"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        EXPECT_EQ(Bank()->Amount(), 500);
    }
}

TEST_F(Coins, SpendRefusesToGoBelowZeroAndSpendsNothing) {
    CurrencyManager* bank = Bank();
    // One coin over the balance is refused whole and logged once, while exactly 500 is allowed. A
    // saved 0 must read back as 0, not as the default 500.
    EXPECT_FALSE(bank->Spend(501));
    EXPECT_EQ(bank->Amount(), 500);
    EXPECT_EQ(world.log().CountContaining("Not enough coins"), 1);
    EXPECT_TRUE(bank->Spend(500));
    EXPECT_EQ(bank->Amount(), 0);
    sandbox.Restart();
    EXPECT_EQ(Bank()->Amount(), 0);
}

TEST_F(Coins, TheShownBalanceCountsUpAndStaysBusyFor0_2sAfterArriving) {
    CurrencyManager* bank = Bank();
    world.Step();
    EXPECT_FALSE(bank->CoinsAreUpdating());
    bank->Give(100);
    EXPECT_EQ(bank->VisibleAmount(), 500);
    // 100 coins at 200 a second take 0.5 s: half are shown at 0.25 s and all at 0.52 s. The 0.2 s
    // busy time is still running at 0.67 s and over at 0.77 s, but the sound ends with the count.
    world.StepSeconds(0.25f);
    EXPECT_NEAR(bank->visibleAmount, 550.0f, 1.0f);  // 200 coins a second
    EXPECT_TRUE(CountSoundPlays());
    world.StepSeconds(0.27f);
    EXPECT_EQ(bank->VisibleAmount(), 600);
    world.StepSeconds(0.15f);
    EXPECT_TRUE(bank->CoinsAreUpdating());
    EXPECT_FALSE(CountSoundPlays());
    world.StepSeconds(0.1f);
    EXPECT_FALSE(bank->CoinsAreUpdating());
}

TEST_F(Coins, TheCountRateFollowsTheDistanceLeft) {
    struct Case {
        int distance;
        float perSecond;
    };
    // The cases sit on either side of both limits, 500 and 5000. The last one counts down: the
    // rate follows the size of the distance, not its sign.
    const Case cases[] = {{500, 200}, {501, 1200}, {5000, 1200}, {5001, 12000}, {-5001, 12000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CurrencyManager* bank = Bank();
        bank->amount = 10000 + c.distance;
        bank->visibleAmount = 10000;
        world.Step();
        EXPECT_NEAR(std::abs(bank->visibleAmount - 10000.0f), c.perSecond * world.frameDelta, 0.01f);
    }
}

TEST_F(Coins, WithDisplayUpdatesOffTheShownBalanceHoldsAndTheCountSoundStops) {
    CurrencyManager* bank = Bank();
    bank->Give(1000);
    world.Step(3);
    EXPECT_TRUE(CountSoundPlays());
    bank->ShouldUpdateDisplay(false);
    const int held = bank->VisibleAmount();
    world.StepSeconds(1.0f);
    EXPECT_EQ(bank->VisibleAmount(), held);
    EXPECT_FALSE(CountSoundPlays());
    bank->ShouldUpdateDisplay(true);
    // About 0.42 s plus 2.5 s makes 2.92 s, so 3 s just covers the count.
    world.StepSeconds(3.0f);  // 500 at 1200 a second, the last 500 at 200
    EXPECT_EQ(bank->VisibleAmount(), 1500);
}

class Level : public ::testing::Test {
public:
    void SetUp() override {
        // Services owns the recorder and the pointer kept here only borrows it.
        Services::Get().SetAnalytics(std::make_unique<RecordingAnalytics>());
        analytics = static_cast<RecordingAnalytics*>(&Services::Get().analytics());
    }
    LevelingScreen* Screen() { return GameObject::Create("Level")->AddComponent<LevelingScreen>(); }
    static void Save(int level, int progress) {
        CloudPrefs::SetIntX("CurrentLevel", level);
        CloudPrefs::SetIntX("LevelProgress", progress);
    }
    /// Runs a show of amount until the continue button is up, then presses it.
    RoutineHandle FillAndContinue(LevelingScreen* screen, float amount) {
        RoutineHandle show = screen->Show(amount);
        // Allows 1.3 s of lead, 10 s for a whole bar and 0.5 s spare: an amount of 0.2 gets 3.8 s.
        // The show must still be waiting for the press then.
        world.StepSeconds(1.3f + amount * 10.0f + 0.5f);
        EXPECT_FALSE(show.done());
        screen->ContinuePressed();
        world.Step(2);
        return show;
    }

    PrefsSandbox sandbox;
    TestWorld world;
    RecordingAnalytics* analytics = nullptr;
};

/// The share of the bar's width its mask lets through: the shader reads "_AlphaTex" at u * scale +
/// offset; a bar without a mask draws whole.
float DrawnFill(GameObject* bar) {
    Material* m = bar->GetComponent<Renderer>()->material();
    const auto* mask = dynamic_cast<const Texture2D*>(m->GetTexture("_AlphaTex").get());
    if (!m->HasProperty("_AlphaTex") || !mask) return 1.0f;
    const Vector2 offset = m->GetTextureOffset("_AlphaTex"), scale = m->GetTextureScale("_AlphaTex");
    int shown = 0;
    constexpr int kSamples = 200;
    for (int k = 0; k < kSamples; ++k) {
        // Samples the middle of each of 200 strips. Taking off the floor wraps u as a repeating
        // texture does, even when negative: -0.25 becomes 0.75. The clamp keeps x inside the mask
        // if rounding reaches its width.
        const float u = (k + 0.5f) / kSamples * scale.x + offset.x;
        const int x = std::clamp(static_cast<int>((u - std::floor(u)) * mask->width()), 0, mask->width() - 1);
        shown += mask->GetPixel32(x, 0).a > 127;
    }
    return static_cast<float>(shown) / kSamples;
}

// The shipped level screen draws the saved progress, also after a game that adds nothing.
TEST(LevelBar, TheShippedBarDrawsTheProgressNotAFullBar) {
    for (int progress : {0, 20, 70}) {
        SCOPED_TRACE(progress);
        PrefsSandbox sandbox;
        TestWorld world{ContentDir()};
        // Stored before the template is instantiated, because the screen takes up its level and
        // progress when created.
        CloudPrefs::SetIntX("CurrentLevel", 3);
        CloudPrefs::SetIntX("LevelProgress", progress);
        Instantiate(ContentLibrary::Get().LoadTemplate("LevelingScreen"));
        world.Step();
        LevelingScreen::i()->Show(0.0f);
        world.StepSeconds(2.0f);
        EXPECT_NEAR(DrawnFill(world.Find("LevelingScreen(Clone)/Bar")), progress / 100.0f, 0.03f);
    }
}

TEST_F(Level, TheSavedLevelIsCheckedAndKeptWithinOneToTheCap) {
    struct Case {
        const char* name;
        void (*store)();
        int level;
        float size;
    };
    const Case cases[] = {
        {"new player", [] {}, 1, 0.0f},
        {"saved", [] { Save(7, 40); }, 7, 0.4f},
        {"level 0", [] { Save(0, 10); }, 1, 0.1f},
        {"above the cap", [] { Save(25, 10); }, 20, 0.1f},
        {"progress out of range", [] { Save(3, 900); }, 3, 1.0f},
        {"tampered", [] {
             // The checks still belong to 9 and 50, so neither 19 nor 99 is accepted and both
             // values fall back to their defaults.
             Save(9, 50);
             CloudPrefs::SetInt("CurrentLevel", 19);
             CloudPrefs::SetInt("LevelProgress", 99);
         }, 1, 0.0f},
    };
    // The cases share one sandbox, so the new player must come first, while nothing is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        LevelingScreen* screen = Screen();
        EXPECT_EQ(screen->CurrentLevel(), c.level);
        EXPECT_FLOAT_EQ(screen->currentSize, c.size);
    }
}

TEST_F(Level, AFillPastTheTopRaisesTheLevelOnceAndOpensTheRewardWindowAfterContinue) {
    Save(6, 80);
    CloudPrefs::SetIntX("Currency", 1250);
    GameObject::Create("Bank")->AddComponent<CurrencyManager>();
    RewardScreen* reward = GameObject::Create("Rewards")->AddComponent<RewardScreen>();
    LevelingScreen* screen = Screen();
    world.Step();
    EXPECT_FALSE(screen->Visible());

    RoutineHandle show = screen->Show(0.3f);
    // 0.8 + 0.3 passes the top at 1.0 and leaves 0.1 on level 7. The fill takes 3 s at a tenth of
    // the bar a second, so after 4.8 s in all it is finished, saved and waiting for the press.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(screen->Visible());
    world.StepSeconds(4.3f);
    EXPECT_EQ(screen->CurrentLevel(), 7);
    EXPECT_NEAR(screen->currentSize, 0.1f, 0.01f);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 0), 7);
    EXPECT_EQ(CloudPrefs::GetIntX("LevelProgress", -1), 10);
    ASSERT_EQ(analytics->Count(RecordingAnalytics::Kind::Event, "Level Up"), 1);
    for (const auto& call : analytics->calls) {
        if (call.name == "Level Up") {
            EXPECT_EQ(call.parameters, (AnalyticsParameters{{"Level", "Level7"}, {"Coins", "Coins1250"}}));
        }
    }
    EXPECT_FALSE(reward->Visible());

    screen->ContinuePressed();
    world.Step(2);
    EXPECT_FALSE(screen->Visible());
    EXPECT_TRUE(reward->Visible());
    EXPECT_FALSE(show.done());  // until the reward window closes
}

TEST_F(Level, WithoutALevelUpTheShowEndsAtContinueAndNoRewardOpens) {
    RewardScreen* reward = GameObject::Create("Rewards")->AddComponent<RewardScreen>();
    LevelingScreen* screen = Screen();
    RoutineHandle show = FillAndContinue(screen, 0.2f);
    EXPECT_TRUE(show.done());
    EXPECT_FALSE(reward->Visible());
    EXPECT_EQ(screen->CurrentLevel(), 1);
    EXPECT_NEAR(CloudPrefs::GetIntX("LevelProgress", -1), 20, 1);  // filled in whole frames, truncated
}

TEST_F(Level, AFillNeverRaisesTheLevelAboveTheCap) {
    Save(20, 90);
    LevelingScreen* screen = Screen();
    // 0.9 + 0.5 = 1.4 passes the top, which would raise a lower level, but 20 is the cap.
    FillAndContinue(screen, 0.5f);
    EXPECT_EQ(screen->CurrentLevel(), 20);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 0), 20);
}

}  // namespace
}  // namespace cs::test
