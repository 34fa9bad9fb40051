// A whole team-match season: five arcade games in the court scene, each one launched by the
// pre-match screen's play button, ending on the season card that saves the best record.
#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchScreen.h"
#include "platform/content/SceneManager.h"
#include "platform/render/TextMesh.h"
#include "ui/UIButton.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

/// The values of key in the events of that name that carry it (the end-of-game screen's
/// "Team Match End" after each match carries other keys than the season card's).
std::vector<std::string> Values(const RecordingAnalytics* a, const char* event, const char* key) {
    std::vector<std::string> out;
    for (const RecordingAnalytics::Call& c : a->calls)
        if (c.kind == RecordingAnalytics::Kind::Event && c.name == event && c.parameters.count(key))
            out.push_back(c.parameters.at(key));
    return out;
}

TEST(SeriesScenario, FiveMatchesFromThePreMatchScreenToTheSeasonCardWithTheBestRecordSaved) {
    GameWorld w(GameType::Arcade, 8);
    ASSERT_TRUE(w.ok());
    const bool wins[] = {true, true, false, true, false};
    std::vector<GameDifficulty> difficulties;
    for (int match = 0; match < 5; ++match) {
        SCOPED_TRACE("match " + std::to_string(match + 1));
        // Each match reloads the court scene: its game manager is new and gets a short clock.
        w.gm()->arcadeGameLength = 10.0f;
        w.playing = true;
        ASSERT_TRUE(w.RunUntilActive());
        difficulties.push_back(w.gm()->difficulty);
        ASSERT_TRUE(w.RunUntil([&] { return w.court()->GameClock() < 0.3f; }, 15.0f));
        // The robot's side leads or trails at the buzzer, as the plan asks.
        const int left = w.court()->LeftScore();
        w.court()->SetLeftScore(wins[match] ? 100 : left);
        w.court()->SetRightScore(wins[match] ? 0 : left + 100);
        // The level bar, and after a level-up the reward window, come first; the robot closes them.
        ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 30.0f));
        w.playing = false;
        w.In([] { EndGameScreen::Current()->SendMessage("ContinueButtonPressed"); });
        if (match == 4) break;
        TeamMatchScreen* prematch = TeamMatchScreen::i();
        ASSERT_TRUE(prematch && prematch->Visible());
        EXPECT_EQ(prematch->headerText->text(), TeamMatchScreen::HeaderFor(match + 1));
        Ref<GameManager> finished = w.gm();
        w.In([&] { prematch->SendMessage("PlayTeamMatchPressed"); });
        ASSERT_TRUE(w.RunUntil([&] { return !finished; }, 5.0f)) << "the play button reloads the court scene";
    }
    EXPECT_EQ(difficulties, (std::vector<GameDifficulty>{GameDifficulty::Easy, GameDifficulty::Medium,
                                                          GameDifficulty::Medium, GameDifficulty::Medium,
                                                          GameDifficulty::Hard}));
    EXPECT_EQ(Values(w.analytics, "Game Start", "TeamMatchNum"),
              (std::vector<std::string>{"TeamMatchNum1", "TeamMatchNum2", "TeamMatchNum3", "TeamMatchNum4",
                                        "TeamMatchNum5"}));
    EXPECT_EQ(Values(w.analytics, "Game End", "TeamMatchWon"),
              (std::vector<std::string>{"True", "True", "False", "True", "False"}));
    TeamMatchEndScreen* card = TeamMatchEndScreen::i();
    ASSERT_TRUE(card->Visible());
    EXPECT_EQ(card->headerText->text(), "GOOD\nSEASON");
    EXPECT_EQ(card->recordText->text(), "3 WINS, 2 LOSSES");
    w.In([] {
        EXPECT_EQ(TeamMatchManager::BestWinRecord(), 3);
        EXPECT_EQ(TeamMatchManager::i()->GetMatchesPlayed(), 0) << "a fresh series is drawn";
    });
    EXPECT_EQ(Values(w.analytics, "Team Match End", "Wins"), (std::vector<std::string>{"Wins3"}));
    EXPECT_EQ(Values(w.analytics, "Team Match End", "Losses"), (std::vector<std::string>{"Losses2"}));

    // The card's continue button leads back to the title.
    UIButton* next = card->continueButton.get();
    ASSERT_NE(next, nullptr) << "the card has its continue button";
    EXPECT_TRUE(next->gameObject()->activeInHierarchy() && next->renderer->enabled());
    w.In([&] { ::cs::SendMessage(next->target.get(), next->messageName, {}, SendMessageOptions::RequireReceiver); });
    ASSERT_TRUE(w.RunUntil([] { return SceneManager::Get().GetSceneByName("Hangar") != nullptr; }, 5.0f));
}

}  // namespace
}  // namespace cs::test
