// After a game in the game's own scenes: the level bar of "Court Base" filled by the score, the
// scratch-off window of a level-up played through the pointer, and the Hotspots scoreboard beside
// the results and on the title's Hotspots screen. The robot finger answers every screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchReward.h"
#include "menus/Scoreboard.h"
#include "menus/TitleManager.h"
#include "modes/HotspotsGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "support/GameWorld.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"
#include "ui/UIEditableText.h"

namespace cs::test {
namespace {

/// Scene lookups that found nothing, or more than one.
int LookupErrors(TestWorld& w) {
    // Matches on the wording of the log messages, summed over four phrases, so a clean run gives
    // zero. The tests read it last, after every screen has had its turn to look up its objects.
    return w.log().CountContaining("exactly one") + w.log().CountContaining("There is no LevelingScreen") +
           w.log().CountContaining("There is no RewardScreen") + w.log().CountContaining("More than one");
}

/// A short team match played by the robot; the scores are set just before the buzzer.
void PlayTeamMatch(GameWorld& w, int left, int right) {
    // Shortened before the match goes active, so that the clock runs down within the 15 second
    // wait below.
    w.gm()->arcadeGameLength = 8.0f;
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    ASSERT_TRUE(w.RunUntil([&] { return w.court()->GameClock() < 0.3f; }, 15.0f));
    // Overwrites whatever the robot scored. With less than 0.3 s left there is hardly time for
    // another basket, though one can still fall, so callers read the score back from the court
    // where it matters.
    w.court()->SetLeftScore(left);
    w.court()->SetRightScore(right);
}

// Progress is saved as a whole number of hundredths of the bar: 10 here is 0.1 in the level
// screen's currentSize. Tests call it from the GameWorld setup callback, so the saved level is
// what the game starts from.
void SaveLevel(int level, int progress) {
    CloudPrefs::SetIntX("CurrentLevel", level);
    CloudPrefs::SetIntX("LevelProgress", progress);
}

TEST(CourtProgression, ATeamMatchFillsTheLevelBarByItsScoreAndSavesTheProgress) {
    GameWorld w(GameType::Arcade, 3, [] { SaveLevel(3, 10); });
    ASSERT_TRUE(w.ok());
    PlayTeamMatch(w, 60, 10);
    LevelingScreen* level = LevelingScreen::i();
    ASSERT_NE(level, nullptr) << "the court scene carries the level screen";
    ASSERT_TRUE(w.RunUntil([&] { return level->Visible(); }, 15.0f));
    EXPECT_FALSE(w.EndScreenShown()) << "the level bar comes first";
    // Computed from the court's score rather than from the 60 set above, so a basket in the last
    // moment cannot upset the expectation. The result is a share of the bar, in the same unit as
    // currentSize.
    const float earned = GameManager::LevelForScore(w.court()->LeftScore());
    ASSERT_GT(earned, 0.0f);
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 20.0f)) << "the robot pressed continue";
    EXPECT_FALSE(level->Visible());
    EXPECT_FALSE(RewardScreen::i()->Visible()) << "no level-up, no reward window";
    EXPECT_EQ(level->CurrentLevel(), 3);
    EXPECT_NEAR(level->currentSize, 0.1f + earned, 0.01f);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 0), 3);
    // The store holds an integer, so one hundredth of slack covers rounding in either direction.
    // If 0.25 were earned, the bar would stand at 0.35 and the saved number at about 35.
    EXPECT_NEAR(CloudPrefs::GetIntX("LevelProgress", 0), (0.1f + earned) * 100.0f, 1.0f);
    // The fill is drawn by sliding the alpha texture along the bar. Reading the offset back checks
    // the picture itself and not just the number behind it.
    const float offset = level->headerBar->GetComponent<MeshRenderer>()->material()->GetTextureOffset("_AlphaTex").x;
    EXPECT_NEAR(offset, level->headerBarRange.Lerp(level->currentSize), 1e-4f) << "the bar drawn at the fill";
    EXPECT_EQ(LookupErrors(w), 0);
}

TEST(CourtProgression, ALevelUpOpensTheRewardWindowWhoseScratchedCardGrantsOnce) {
    // Starts at 95 of 100, so a gain of just over 0.05 fills the bar and takes level 3 to level 4.
    GameWorld w(GameType::Arcade, 5, [] { SaveLevel(3, 95); });
    ASSERT_TRUE(w.ok());
    PlayTeamMatch(w, 60, 10);
    RewardScreen* window = RewardScreen::i();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return window->Visible(); }, 25.0f)) << "the level-up opens the window";
    EXPECT_EQ(LevelingScreen::i()->CurrentLevel(), 4);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 0), 4);
    EXPECT_FALSE(w.EndScreenShown());
    CurrencyManager* wallet = CurrencyManager::i();
    // The wallet keeps two figures: Amount is what the player owns, already 700 with the 200 for
    // the win, while VisibleAmount stays at 500 until a screen counts the coins up.
    const int coins = wallet->Amount();
    EXPECT_EQ(coins, 500 + 200) << "the win's coins were saved as the game ended";
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 0), coins);
    EXPECT_EQ(wallet->VisibleAmount(), 500) << "and are counted up only by the results";
    ASSERT_TRUE(w.RunUntil([&] { return window->hasScratched; }, 10.0f)) << "the robot scratched a card";
    ScratchReward* prize = window->scratchReward.get();
    ASSERT_NE(prize, nullptr);
    // Type and number are copied while the window is open, because it drops its rewards on closing
    // and the prize pointer must not be used after that.
    const ScratchRewardType type = prize->type;
    const int number = prize->number;
    CharacterManager* items = CharacterManager::i();
    // Evaluated once after the scratch and again after the window closes. For coins, number is an
    // amount and the sum must match exactly, so a second payment would fail: a prize of 250 needs
    // 950 both times. For the other types, number is the id of the unlocked item.
    auto granted = [&] {
        switch (type) {
            case ScratchRewardType::Coins: return wallet->Amount() == coins + number;
            case ScratchRewardType::Dunk: return items->DunkUnlocked(number);
            case ScratchRewardType::Team: return items->TeamUnlocked(number);
            case ScratchRewardType::Shoes: return items->ShoesUnlocked(number);
            case ScratchRewardType::Ball: return items->BallUnlocked(number);
        }
        return false;
    };
    EXPECT_TRUE(granted()) << "saved as soon as its card is scratched";
    EXPECT_EQ(wallet->VisibleAmount(), 500) << "nothing counted up before continue";
    ASSERT_TRUE(w.RunUntil([&] { return !window->Visible(); }, 15.0f)) << "continue, the grant, the close";
    EXPECT_FALSE(w.EndScreenShown()) << "the results wait for the window";
    EXPECT_TRUE(granted()) << "granted once";
    const int afterGrant = wallet->Amount();
    // Continue counts up the prize alone. With a 250 coin prize the player sees 750 while owning
    // 950; the win's 200 is left for the results screen.
    EXPECT_EQ(wallet->VisibleAmount(), type == ScratchRewardType::Coins ? 500 + number : 500);
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 5.0f));
    // Gives the results time to finish counting, after which the shown and owned amounts must meet
    // without the owned amount having moved.
    w.Run(4.0f);
    EXPECT_EQ(wallet->Amount(), afterGrant) << "the win's coins are paid once";
    EXPECT_EQ(wallet->VisibleAmount(), afterGrant) << "the results count them up";
    EXPECT_EQ(LookupErrors(w), 0);
}

HotspotsGameManager* Mode() { return HotspotsGameManager::i(); }

/// The title scene as a returning player sees it.
struct Title {
    // Declared before the world, so it is constructed first and destroyed last: the world lives
    // entirely inside the sandboxed preferences.
    PrefsSandbox sandbox;
    TestWorld w{ContentDir(), 7};
    RobotFinger finger;

    // The tutorial flags have to be stored before the scenes load, or this would not be a
    // returning player. Start gets one frame before Hangar replaces it, and a failed load returns
    // false at once.
    bool Open() {
        w.In([] {
            CloudPrefs::SetInt("FinishedTutorial", 1);
            CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
        });
        if (!w.Load("Start")) return false;
        w.Step();
        if (!w.Load("Hangar")) return false;
        w.StepSeconds(2.5f);
        return true;
    }
    /// Frames with the robot answering the screens (it plays nothing: the player stands still).
    bool AnswerUntil(const std::function<bool()>& done, float seconds) {
        // Counts frames at 60 a second, so 20 seconds is 1200 steps. The condition is tested
        // before each step, so one that already holds costs no frame.
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (w.In(done)) return true;
            // The finger acts only in the EndGame state; during the round it must not touch
            // anything.
            if (GameState::i()->CurrentState == GameState::State::EndGame) w.In([&] { finger.Step(); });
            w.Step();
        }
        // Tested once more because the last step may have just made it true.
        return w.In(done);
    }
    // A row whose text is switched off reads as empty, so leftover text in a hidden row does not
    // count as shown.
    std::string Row(int r, bool name) {
        const Score& row = Scoreboard::Current()->scoreEntries[static_cast<size_t>(r)];
        TextMesh* t = (name ? row.playerName : row.score).get();
        return t && t->renderer()->enabled() ? t->text() : "";
    }
};

TEST(TitleProgression, AHotspotsScoreShowsOnTheBoardBesideTheResultsAndOnTheTitlesHotspotsScreen) {
    Title t;
    ASSERT_TRUE(t.Open());
    Scoreboard* board = t.w.In([] { return Scoreboard::Current(); });
    ASSERT_NE(board, nullptr) << "the title scene carries the board";
    EXPECT_FALSE(board->Visible());
    t.w.In([] { TitleManager::i()->SendMessage("PlayHotspotsPressed"); });
    ASSERT_TRUE(t.AnswerUntil([] { return Mode()->RoundActive(); }, 20.0f));
    t.w.In([] { CourtManager::i()->SetLeftScore(35); });
    // The end screen may not exist yet while waiting, hence the null test before Visible.
    ASSERT_TRUE(t.AnswerUntil([] { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; }, 60.0f));
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(t.Row(0, true), "Player");
    EXPECT_EQ(t.Row(0, false), "35");
    EXPECT_EQ(t.Row(1, false), "") << "one score in the table";
    EXPECT_TRUE(board->scoreEntries[0].editableText->GetComponent<Collider>()->enabled()) << "the latest is renameable";
    EXPECT_EQ(LookupErrors(t.w), 0);

    // The quit can reload the title and destroy this board. A Ref turns false when its object is
    // gone, where the raw pointer would dangle, so the later check accepts a board that was either
    // destroyed or hidden.
    Ref<Scoreboard> shown = board;
    t.w.In([] { EndGameScreen::Current()->SendMessage("QuitButtonPressed"); });
    t.w.StepSeconds(5.0f);
    // The quit wipes the court away and goes back to the title (the title scene loads again when its controller is off).
    board = t.w.In([] { return Scoreboard::Current(); });
    // Fetched anew after the reload; the rest of the test must use this board and not the earlier
    // pointer.
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->Visible()) << "the quit hides it";
    EXPECT_FALSE(shown && shown->Visible());
    t.w.In([] { TitleManager::i()->SendMessage("HotspotsPressed"); });
    t.w.StepSeconds(1.0f);
    EXPECT_TRUE(board->Visible()) << "the title's Hotspots screen shows it";
    EXPECT_EQ(t.Row(0, false), "35");
    // Pressed for a single frame and then released, so the screen sees one step back.
    t.w.Key(KeyCode::Escape, true);
    t.w.Step();
    t.w.Key(KeyCode::Escape, false);
    t.w.StepSeconds(1.0f);
    EXPECT_FALSE(board->Visible()) << "back on the main menu";
    EXPECT_EQ(LookupErrors(t.w), 0);
}

}  // namespace
}  // namespace cs::test
