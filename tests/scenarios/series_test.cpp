// A whole team-match season: five arcade games in the court scene, each one launched by the
// pre-match screen's play button, ending on the season card that saves the best record.
#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchScreen.h"
#include "platform/content/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Team.h"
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

/// The selected character's team logo.
std::shared_ptr<Texture> OwnLogo() {
    const Team* own = CharacterManager::i()->TeamForCharID(CharacterManager::i()->SelectedCharacterID());
    return own ? own->logoTex : nullptr;
}

/// Plays one arcade match of the court scene to its end screen, won or lost at the buzzer, and
/// presses continue; the match's difficulty goes to difficulty.
void PlayMatch(GameWorld& w, bool won, GameDifficulty* difficulty = nullptr) {
    // Each match reloads the court scene: its game manager is new and gets a short clock.
    w.gm()->arcadeGameLength = 10.0f;
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    if (difficulty) *difficulty = w.gm()->difficulty;
    ASSERT_TRUE(w.RunUntil([&] { return w.court()->GameClock() < 0.3f; }, 15.0f));
    // The robot's side leads or trails at the buzzer, as the plan asks.
    const int left = w.court()->LeftScore();
    w.court()->SetLeftScore(won ? 100 : left);
    w.court()->SetRightScore(won ? 0 : left + 100);
    // The level bar, and after a level-up the reward window, come first; the robot closes them.
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 30.0f));
    w.playing = false;
    w.In([] { EndGameScreen::Current()->SendMessage("ContinueButtonPressed"); });
}

TEST(SeriesScenario, FiveMatchesFromThePreMatchScreenToTheSeasonCardWithTheBestRecordSaved) {
    GameWorld w(GameType::Arcade, 8);
    ASSERT_TRUE(w.ok());
    const bool wins[] = {true, true, false, true, false};
    std::vector<GameDifficulty> difficulties;
    for (int match = 0; match < 5; ++match) {
        SCOPED_TRACE("match " + std::to_string(match + 1));
        GameDifficulty difficulty{};
        ASSERT_NO_FATAL_FAILURE(PlayMatch(w, wins[match], &difficulty));
        difficulties.push_back(difficulty);
        if (match == 4) break;
        TeamMatchScreen* prematch = TeamMatchScreen::i();
        ASSERT_TRUE(prematch && prematch->Visible());
        EXPECT_EQ(prematch->headerText->text(), TeamMatchScreen::HeaderFor(match + 1));
        Renderer* ours = prematch->ourTeamRenderer.get();
        ASSERT_NE(ours, nullptr) << "the screen carries our team's logo";
        w.In([&] { EXPECT_EQ(ours->material()->mainTexture(), OwnLogo()); });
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
    ASSERT_FALSE(card->wonParticles.empty());
    for (const Ref<ParticleSystem>& p : card->wonParticles) EXPECT_FALSE(p && p->isPlaying()) << "three wins: no confetti";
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

// The last match of a season decides the card: four wins or more throw the confetti, three do not.
TEST(SeriesScenario, TheSeasonCardThrowsItsConfettiOnlyAfterMoreThanThreeWins) {
    struct Case {
        bool lastWon;
        const char* header;
        bool confetti;
    };
    for (const Case& c : {Case{true, "GREAT\nSEASON!", true}, Case{false, "GOOD\nSEASON", false}}) {
        SCOPED_TRACE(c.header);
        GameWorld w(GameType::Arcade, 8);
        ASSERT_TRUE(w.ok());
        w.In([] { TeamMatchManager::i()->recordList = {1, 1, -1, 1, 0}; });
        ASSERT_NO_FATAL_FAILURE(PlayMatch(w, c.lastWon));
        TeamMatchEndScreen* card = TeamMatchEndScreen::i();
        ASSERT_TRUE(card && card->Visible());
        EXPECT_EQ(card->headerText->text(), c.header);
        ASSERT_EQ(card->wonParticles.size(), 2u) << "confetti either side of the verdict";
        for (const Ref<ParticleSystem>& p : card->wonParticles) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->isPlaying(), c.confetti);
            EXPECT_NE(p->sharedMaterial()->mainTexture(), nullptr);
        }
        if (!c.confetti) continue;
        w.Run(0.5f);
        for (const Ref<ParticleSystem>& p : card->wonParticles) EXPECT_GT(p->particleCount(), 0);
        w.Run(3.0f);
        for (const Ref<ParticleSystem>& p : card->wonParticles) EXPECT_FALSE(p->isPlaying()) << "a burst, not a loop";
    }
}

}  // namespace
}  // namespace cs::test
