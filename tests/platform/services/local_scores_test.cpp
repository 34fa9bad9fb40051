// Local leaderboards and achievements in services.db: values survive a restart, scopes and the
// social collection select the right rows, and hostile text stays data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "support/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/LocalAchievements.h"
#include "platform/services/LocalLeaderboards.h"
#include "platform/services/ServicesDb.h"

namespace cs::test {
namespace {

// One day in milliseconds, the unit of the test clock, so the tests can shift time by whole days.
constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// One database with a clock the test can set. Boards made here keep a pointer to this object
// through the clock callback, so the Store must outlive them and stay where it was built.
struct Store {
    explicit Store(const std::string& folder) : db(std::make_shared<ServicesDb>(ServicesDb::FileIn(folder))) {}
    // The player is captured by value, so each board speaks for one fixed player. The clock is
    // read through this at each call, so moving it later also affects boards made earlier, and
    // several boards share the same db.
    LocalLeaderboards Boards(LocalPlayer p) {
        return LocalLeaderboards(db, [p] { return p; }, [this] { return clock; });
    }
    /// Loads and returns what the next Poll delivers.
    static std::vector<LeaderboardEntry> Load(LocalLeaderboards& b, LeaderboardTimeScope scope,
                                              LeaderboardCollection c, int max = 10) {
        std::vector<LeaderboardEntry> got;
        // The subscription lives only as long as this call, so the handler cannot write to got
        // after it is gone, and a later Load does not trigger an earlier handler.
        Subscription s(b.scoresLoadedEvent, [&](const std::vector<LeaderboardEntry>& e) { got = e; });
        b.LoadScores("HOTSPOTS_SCORE", scope, c, max);
        EXPECT_TRUE(got.empty());  // delivered at the next Poll, not inside the call
        b.Poll(0.0);
        return got;
    }
    std::shared_ptr<ServicesDb> db;
    // 100.5 days, or 8,683,200,000 ms. The half day keeps whole-day shifts well away from a UTC
    // day boundary.
    int64_t clock = 100 * kDay + kDay / 2;  // noon
};

TEST(LocalScores, LeaderboardAndAchievementValuesSurviveARestart) {
    TempFolder folder;
    {
        // The inner block destroys the boards, the achievements and the database handle before the
        // same folder is opened again, so what is read below has to come from the file.
        Store s(folder.path());
        auto boards = s.Boards({"local:ann", "Ann"});
        boards.SubmitScore("HOTSPOTS_SCORE", 70000, "");
        // A lower score after a higher one: the player must still show 70000, and in a single row.
        boards.SubmitScore("HOTSPOTS_SCORE", 500, "");
        LocalAchievements ach(s.db);
        ach.ReportProgress("250_IN_HOTSPOTS", 100);
        ach.ReportProgress("WIN_TEAM_MATCH", 40);
    }
    Store again(folder.path());
    auto boards = again.Boards({"local:ann", "Ann"});
    auto got = Store::Load(boards, LeaderboardTimeScope::AllTime, LeaderboardCollection::Public);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value, 70000);
    EXPECT_EQ(got[0].displayName, "Ann");
    LocalAchievements ach(again.db);
    EXPECT_TRUE(ach.IsCompleted("250_IN_HOTSPOTS"));
    EXPECT_FALSE(ach.IsCompleted("WIN_TEAM_MATCH"));
    EXPECT_DOUBLE_EQ(ach.Progress("WIN_TEAM_MATCH"), 40.0);
}

TEST(LocalScores, ScopesAndTheSocialCollectionPickTheirRows) {
    TempFolder folder;
    Store s(folder.path());
    auto ann = s.Boards({"local:ann", "Ann"});
    auto bob = s.Boards({"local:bob", "Bob"});
    // The clock goes from day 100.5 to 90.5, then to 98.5, and back to 100.5. Each score is
    // stamped with the clock as it stands at its submit, so these shifts must stay between the
    // right calls.
    s.clock -= 10 * kDay;
    bob.SubmitScore("HOTSPOTS_SCORE", 900, "");  // ten days ago
    s.clock += 10 * kDay - 2 * kDay;
    ann.SubmitScore("HOTSPOTS_SCORE", 800, "");  // two days ago
    s.clock += 2 * kDay;
    // Lower than Ann's 800, yet it is her only score of the day. Today expects 300 while Week and
    // AllTime expect 800, so one overall best per player would not be enough to answer all three
    // scopes.
    ann.SubmitScore("HOTSPOTS_SCORE", 300, "");  // today
    // A row on another leaderboard, which must not show up in the results for HOTSPOTS_SCORE.
    bob.SubmitScore("OTHER", 5, "");

    struct Case {
        LeaderboardTimeScope scope;
        LeaderboardCollection collection;
        int max;
        // Names and values in rank order. The comparison is of whole vectors, so a wrong order or
        // an extra row fails as well.
        std::vector<std::pair<std::string, int64_t>> expected;
    } cases[] = {
        {LeaderboardTimeScope::AllTime, LeaderboardCollection::Public, 10, {{"Bob", 900}, {"Ann", 800}}},
        {LeaderboardTimeScope::AllTime, LeaderboardCollection::Public, 1, {{"Bob", 900}}},
        {LeaderboardTimeScope::Week, LeaderboardCollection::Public, 10, {{"Ann", 800}}},
        {LeaderboardTimeScope::Today, LeaderboardCollection::Public, 10, {{"Ann", 300}}},
        {LeaderboardTimeScope::AllTime, LeaderboardCollection::Social, 10, {{"Ann", 800}}},  // no friends here
    };
    // Every query goes through Ann's board, so Social means Ann's circle and leaves out Bob's
    // higher 900. In Week, Bob's ten-day-old score is too old while Ann's two-day-old one still
    // counts.
    for (const Case& c : cases) {
        auto got = Store::Load(ann, c.scope, c.collection, c.max);
        std::vector<std::pair<std::string, int64_t>> names;
        for (auto& e : got) names.emplace_back(e.displayName, e.value);
        EXPECT_EQ(names, c.expected) << "scope " << static_cast<int>(c.scope);
    }
}

TEST(LocalScores, NamesThatLookLikeSqlAreKeptAsText) {
    TempFolder folder;
    Store s(folder.path());
    // Spliced into a statement, the quote and bracket would end the value and the rest would run
    // as a command. The same text serves as player id, display name, extra submit argument and
    // achievement id, so each of these paths is tried.
    const std::string evil = "x'); DROP TABLE scores; --";
    auto boards = s.Boards({evil, evil});
    boards.SubmitScore("HOTSPOTS_SCORE", 10, evil);
    // A temporary writes here and a different one reads below, so the progress has to travel
    // through the database and not through an object's memory.
    LocalAchievements(s.db).ReportProgress(evil, 50);
    // Social makes the odd player id take part in reading the rows too, not just in storing them.
    auto got = Store::Load(boards, LeaderboardTimeScope::AllTime, LeaderboardCollection::Social);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].playerId, evil);
    EXPECT_DOUBLE_EQ(LocalAchievements(s.db).Progress(evil), 50.0);
}

TEST(LocalScores, AchievementProgressNeverGoesBackAndNonsenseIsIgnored) {
    TempFolder folder;
    LogCapture log;
    Store s(folder.path());
    LocalAchievements ach(s.db);
    ach.ReportProgress("A", 60);
    ach.ReportProgress("A", 20);
    EXPECT_DOUBLE_EQ(ach.Progress("A"), 60.0);
    // Comparisons with NaN are false, so a careless maximum could let it stick. The report after
    // it must still be able to raise the value.
    ach.ReportProgress("A", std::numeric_limits<double>::quiet_NaN());
    // More than 100 counts as complete and is stored as 100, not as 250.
    ach.ReportProgress("A", 250);
    EXPECT_TRUE(ach.IsCompleted("A"));
    EXPECT_DOUBLE_EQ(ach.Progress("A"), 100.0);
    EXPECT_DOUBLE_EQ(ach.Progress("never reported"), 0.0);
}

TEST(LocalScores, AnUnreadableFileIsMovedAsideAndScoringGoesOn) {
    TempFolder folder;
    const std::string path = ServicesDb::FileIn(folder.path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Store opens the same path.
    std::ofstream(path) << "this is not a database, just text long enough to look like a header......";
    LogCapture log;
    Store s(folder.path());
    auto boards = s.Boards({"local:ann", "Ann"});
    boards.SubmitScore("HOTSPOTS_SCORE", 42, "");
    // The score sent after the move is readable again, so a fresh database has taken the place of
    // the bad file.
    EXPECT_EQ(Store::Load(boards, LeaderboardTimeScope::AllTime, LeaderboardCollection::Public).size(), 1u);
    EXPECT_TRUE(log.Contains("moved it to"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST(LocalScores, NobodySignedInSubmitsNothing) {
    TempFolder folder;
    LogCapture log;
    Store s(folder.path());
    // An empty LocalPlayer stands for nobody signed in.
    auto boards = s.Boards({});
    boards.SubmitScore("HOTSPOTS_SCORE", 42, "");
    EXPECT_TRUE(Store::Load(boards, LeaderboardTimeScope::AllTime, LeaderboardCollection::Public).empty());
    EXPECT_TRUE(log.Contains("nobody is signed in"));
}

}  // namespace
}  // namespace cs::test
