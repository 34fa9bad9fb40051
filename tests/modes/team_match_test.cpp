/*
 * Checks how a five-match team series is drawn, saved, advanced and repaired. The fixture starts a
 * world with the character catalogue, and Make() replaces the running series with a new one, so
 * whatever carries over between two Make() calls was read back from CloudPrefs. The tests drive
 * the manager through its own methods and also read or write the saved arrays directly, which lets
 * them start it on data it would not have written itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "modes/TeamMatchManager.h"
#include "platform/content/ContentLibrary.h"
#include "players/CharacterManager.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Team ids from 1100 upward count as special, 1100 included; 1004 is a regular team.
bool Special(int team) { return team >= 1100; }

// The series with the game's catalogue beside it; each Make() is a start of the game.
class TeamMatch : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<TestWorld>(ContentDir());
        // The tests find the player's own team through CharacterManager::i(), so the catalogue has
        // to be there before the first Make().
        DontDestroyOnLoad(Instantiate(ContentLibrary::Get().LoadTemplate("CharacterManager")));
    }
    TeamMatchManager* Make() {
        if (series) Destroy(series->gameObject());
        // A frame passes between destroying the old series and creating the next one.
        world->Step();
        series = GameObject::Create("Series")->AddComponent<TeamMatchManager>();
        return series;
    }
    // Members are destroyed in reverse order, so the preferences sandbox outlives the world that
    // uses it.
    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
    TeamMatchManager* series = nullptr;
};

TEST_F(TeamMatch, AFreshSeriesIsFourRegularTeamsAndASpecialOneSavedAndStartsEasy) {
    TeamMatchManager* tm = Make();
    const std::vector<int> opponents = tm->GetOpponents();
    ASSERT_EQ(opponents.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Special(opponents[static_cast<size_t>(i)]));
    EXPECT_TRUE(Special(opponents[4]));
    const int own = CharacterManager::i()->TeamForCharID(CharacterManager::i()->SelectedCharacterID())->id;
    EXPECT_EQ(std::count(opponents.begin(), opponents.end(), own), 0) << "never the player's own team";
    EXPECT_EQ(tm->GetMatchesPlayed(), 0);
    EXPECT_EQ(TeamMatchManager::DifficultyForMatch(tm->GetMatchesPlayed()), GameDifficulty::Easy);
    EXPECT_EQ(CloudPrefs::GetIntArray("TeamMatchOpponents"), opponents);
    EXPECT_EQ(CloudPrefs::GetIntArray("TeamMatchRecord"), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Make()->GetOpponents(), opponents) << "a restart reads the saved series";
}

TEST_F(TeamMatch, ResultsCountAndSetTheNextOpponentAndDifficulty) {
    TeamMatchManager* tm = Make();
    const std::vector<int> opponents = tm->GetOpponents();
    tm->LogMatch(true);
    tm->LogMatch(true);
    tm->LogMatch(false);
    // Three results are in, so the next opponent is the one at index 3.
    EXPECT_EQ(tm->NextOpponent(), opponents[3]);
    EXPECT_EQ(tm->GetWins(), 2);
    EXPECT_EQ(tm->GetLosses(), 1);
    EXPECT_EQ(TeamMatchManager::DifficultyForMatch(tm->GetMatchesPlayed()), GameDifficulty::Medium);
    tm->LogMatch(true);
    EXPECT_EQ(TeamMatchManager::DifficultyForMatch(tm->GetMatchesPlayed()), GameDifficulty::Hard);
    tm->LogMatch(false);
    EXPECT_EQ(tm->NextOpponent(), -1);
    EXPECT_TRUE(world->log().Contains("No more opponents"));
    // A sixth result is refused: the record keeps its five entries, 1 for a win and -1 for a loss,
    // where 0 marks a match not played.
    tm->LogMatch(true);
    EXPECT_TRUE(world->log().Contains("Error, all matches have been played!"));
    EXPECT_EQ(tm->GetRecord(), (std::vector<int>{1, 1, -1, 1, -1}));
    EXPECT_EQ(Make()->GetRecord(), (std::vector<int>{1, 1, -1, 1, -1})) << "saved with each result";
}

TEST_F(TeamMatch, ASavedSeriesThatDoesNotFitIsDrawnAfresh) {
    // The first two cases have four entries in one array instead of five. The last two have the
    // right lengths but hold a bad value: team 4242, and 7 as a result.
    struct Case {
        std::vector<int> opponents, record;
        const char* line;
    } cases[] = {
        {{1001, 1002, 1003, 1004, 1100}, {1, 0, 0, 0}, "incorrect counts, resetting"},
        {{1001, 1002, 1003, 1004}, {0, 0, 0, 0, 0}, "incorrect counts, resetting"},
        // A team the catalogue does not know would name a court scene that is not there.
        {{1001, 4242, 1003, 1004, 1100}, {1, 0, 0, 0, 0}, "unknown teams or results"},
        {{1001, 1002, 1003, 1004, 1100}, {7, 0, 0, 0, 0}, "unknown teams or results"},
    };
    for (const Case& c : cases) {
        CloudPrefs::SetIntArray("TeamMatchOpponents", c.opponents);
        CloudPrefs::SetIntArray("TeamMatchRecord", c.record);
        TeamMatchManager* tm = Make();
        EXPECT_TRUE(world->log().Contains(c.line)) << c.line;
        EXPECT_EQ(tm->GetRecord(), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(tm->GetOpponents().size(), 5u);
    }
}

TEST_F(TeamMatch, ANewNextOpponentComesFromOutsideTheSeriesAndTheLastIsSpecial) {
    TeamMatchManager* tm = Make();
    // Four results make index 4 the next match, so the replacement falls on the special slot.
    for (int i = 0; i < 4; ++i) tm->LogMatch(true);
    const std::vector<int> before = tm->GetOpponents();
    tm->ForceNewNextOpponent();
    const int replaced = tm->GetOpponents()[4];
    EXPECT_TRUE(Special(replaced));
    // The old list still holds the replaced team, so a count of 0 also rules out drawing the same
    // team again.
    EXPECT_EQ(std::count(before.begin(), before.end(), replaced), 0);

    // The forced team takes precedence over the slot: NextOpponent() gives 1003 while index 4
    // still holds the replaced team.
    tm->debugForceTeam = 1003;
    EXPECT_EQ(tm->NextOpponent(), 1003);
    tm->ForceNewNextOpponent();
    EXPECT_EQ(tm->GetOpponents()[4], replaced) << "a forced team is left alone";
}

TEST_F(TeamMatch, TheBestRecordIsACheckedValue) {
    TeamMatchManager* tm = Make();
    EXPECT_EQ(TeamMatchManager::BestWinRecord(), 0);
    tm->LogMatch(true);
    // One win beats a best of 0, but not the best of 3 set next.
    EXPECT_TRUE(tm->IsRecord());
    CloudPrefs::SetIntX("TeamMatchBestRecord", 3);
    EXPECT_EQ(TeamMatchManager::BestWinRecord(), 3);
    EXPECT_FALSE(tm->IsRecord());
    CloudPrefs::SetInt("TeamMatchBestRecord", 5);  // written without its check entry
    // A value without a matching check entry reads as 0, not as the stored 5.
    EXPECT_EQ(TeamMatchManager::BestWinRecord(), 0);
}

}  // namespace
}  // namespace cs::test
