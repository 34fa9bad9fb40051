#include <gtest/gtest.h>

#include <memory>

#include "PrefsSandbox.h"
#include "foundation/CheckedPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "foundation/StatsManager.h"
#include "foundation/TimestampManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

const std::string kBoard = "HOTSPOTS_SCORE";

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        LocalClock::SetNow(LocalDateTime{2024, 3, 15, 10, 30, 0});
        Boot();
    }
    void TearDown() override {
        world.reset();
        LocalClock::SetNow(std::nullopt);
    }
    /// A fresh run: the store is reopened and the managers load what was saved.
    void Boot() {
        world.reset();
        sandbox.Restart();
        world = std::make_unique<TestWorld>();
        ASSERT_TRUE(world->Load("FoundationRecords"));
        scores = LocalHighScoreManager::i();
        stamps = TimestampManager::i();
        stats = StatsManager::i();
        ASSERT_TRUE(scores && stamps && stats);
    }
    std::vector<int> Table() {
        std::vector<int> out;
        for (const LocalScore& s : scores->LocalScoresDict().at(kBoard)) out.push_back(s.score);
        return out;
    }

    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
    LocalHighScoreManager* scores = nullptr;
    TimestampManager* stamps = nullptr;
    StatsManager* stats = nullptr;
};

TEST_F(Records, InsertTieAndTruncateRulesSurviveARestart) {
    for (int s : {300, 500, 300, 100, 200, 400}) scores->ReportScore(scores->defaultName, s, "", kBoard);
    EXPECT_EQ(Table(), (std::vector<int>{500, 400, 300, 200}));
    Boot();
    EXPECT_EQ(Table(), (std::vector<int>{500, 400, 300, 200}));
    EXPECT_EQ(scores->GetScore(kBoard), 500);
    EXPECT_EQ(scores->GetScoreName(kBoard), "Player");

    struct Case {
        int score;
        bool entered;
    };
    for (Case c : {Case{200, false}, Case{150, false}, Case{250, true}}) {
        scores->ReportScore("Player", c.score, "", kBoard);
        EXPECT_EQ(scores->LastScoreWasAHighScore(), c.entered) << c.score;
        ASSERT_TRUE(scores->MostRecentScore());
        EXPECT_EQ(scores->MostRecentScore()->score, c.score);
        EXPECT_EQ(scores->MostRecentScoreLeaderboard(), kBoard);
    }
    EXPECT_EQ(Table(), (std::vector<int>{500, 400, 300, 250}));
    Boot();
    EXPECT_EQ(Table(), (std::vector<int>{500, 400, 300, 250}));
    EXPECT_TRUE(scores->ScoreIsHighScore(500, kBoard));
    EXPECT_FALSE(scores->ScoreIsHighScore(499, kBoard));
    EXPECT_TRUE(scores->LocalScoresDict().at("OTHER_BOARD").empty());
}

TEST_F(Records, RenamedEntryAndDefaultNameSurviveARestart) {
    for (int s : {500, 400}) scores->ReportScore(scores->defaultName, s, "meta", kBoard);
    scores->UpdateScoreName("Ana", 400, kBoard);
    Boot();
    EXPECT_EQ(scores->defaultName, "Ana");
    const auto& list = scores->LocalScoresDict().at(kBoard);
    EXPECT_EQ(list[1], LocalScore("Ana", 400, "meta"));
    EXPECT_EQ(list[0].name, "Player");
    scores->UpdateScoreName("Bo", 123, kBoard);
    EXPECT_EQ(world->log().Count("Didn't find match for score: 123 HOTSPOTS_SCORE"), 1);
    EXPECT_EQ(scores->defaultName, "Ana");
}

TEST_F(Records, UnknownBoardLogsAndChangesNothing) {
    scores->ReportScore("Player", 100, "", "NO_SUCH_BOARD");
    scores->UpdateScoreName("X", 100, "NO_SUCH_BOARD");
    EXPECT_EQ(world->log().CountContaining("no local score board named NO_SUCH_BOARD"), 2);
    EXPECT_FALSE(scores->MostRecentScore());
    EXPECT_EQ(scores->GetScore("NO_SUCH_BOARD"), 0);
    EXPECT_EQ(scores->GetScoreName(kBoard), "NoName");
}

TEST_F(Records, TamperedEntryStaysWithItsDefaultAndMostRecentClearsOnSceneLoad) {
    scores->ReportScore("Player", 500, "", kBoard);
    PlayerPrefs::SetInt("LocalScore-HOTSPOTS_SCORE0Score", 99999);
    Boot();
    EXPECT_EQ(Table(), (std::vector<int>{0}));
    EXPECT_EQ(scores->GetScore(kBoard), 0);
    scores->ReportScore("Player", 10, "", kBoard);
    ASSERT_TRUE(scores->MostRecentScore());
    scores->OnTitleLaunched();
    EXPECT_FALSE(scores->LastScoreWasAHighScore());
    ASSERT_TRUE(world->Load("FoundationRecords", LoadSceneMode::Additive));
    EXPECT_FALSE(scores->MostRecentScore());
    EXPECT_EQ(scores->MostRecentScoreLeaderboard(), "");
}

TEST_F(Records, TimestampsCountWholeSecondsAndReloadFromTheStore) {
    EXPECT_EQ(stamps->SecondsSinceStamp("LastWatchedRewardedVideo"), -1);
    stamps->StampTime("LastWatchedRewardedVideo");
    EXPECT_EQ(stamps->SecondsSinceStamp("LastWatchedRewardedVideo"), 0);
    LocalClock::SetNow(LocalDateTime{2024, 3, 16, 10, 30, 5});
    EXPECT_EQ(stamps->SecondsSinceStamp("LastWatchedRewardedVideo"), 86405);
    Boot();
    EXPECT_EQ(stamps->SecondsSinceStamp("LastWatchedRewardedVideo"), 86405);
    LocalClock::SetNow(LocalDateTime{2024, 3, 15, 10, 29, 0});
    EXPECT_EQ(stamps->SecondsSinceStamp("LastWatchedRewardedVideo"), -60);  // the clock went back
    EXPECT_EQ(CheckedPrefs::GetInt("LastYearLastWatchedRewardedVideo"), 2024);
    ASSERT_TRUE(stamps->DateTimeForTimeStamp("LastWatchedRewardedVideo"));
    EXPECT_FALSE(stamps->DateTimeForTimeStamp("Never"));
}

TEST_F(Records, StampWithAFailedFieldTakesTodaysValueOrCountsAsNeverStamped) {
    stamps->StampTime("Title", LocalDateTime{2024, 3, 15, 4, 30, 0});
    PlayerPrefs::SetInt("LastHourTitle", 7);  // breaks its check
    Boot();
    EXPECT_EQ(stamps->DateTimeForTimeStamp("Title")->hour, 10);  // the current hour
    stamps->StampTime("Bad", LocalDateTime{2024, 1, 31, 0, 0, 0});
    PlayerPrefs::SetInt("LastMonthBad", 1234);
    LocalClock::SetNow(LocalDateTime{2024, 4, 30, 0, 0, 0});  // April has no 31st
    Boot();
    EXPECT_EQ(stamps->SecondsSinceStamp("Bad"), -1);
}

TEST_F(Records, StatsCountersRoundTripThroughTheirText) {
    stats->LogEvent("Dunks", 2);
    stats->LogEvent("Dunks", 3);
    stats->LogEvent("a:b;c", 1);
    EXPECT_EQ(stats->GetScore("Dunks"), 5);
    EXPECT_EQ(stats->GetScore("Missing"), 0);
    stats->Save();
    EXPECT_EQ(PlayerPrefs::GetString("StatsDict"), "Dunks::5;;a\\<col>\\b\\<semi>\\c::1;;");
    Boot();
    EXPECT_EQ(stats->GetScore("Dunks"), 5);
    EXPECT_EQ(stats->GetScore("a:b;c"), 1);
}

}  // namespace
}  // namespace cs::test
