// The mission and daily-challenge bookkeeping: the database loaders and the progress rules.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modes/DailyChallengeManager.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "simulation/CourtManager.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

std::string Table(const std::string& name) {
    std::ifstream in(ContentDir() + "/tables/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Mission MissionFor(int target, MissionEvent event = MissionEvent::Score, const std::string& id = "1-1") {
    Mission m;
    m.id = id;
    m.targetEvent = event;
    m.targetScore = target;
    return m;
}

Challenge ChallengeFor(int target, int timeLimit = 0, const std::string& id = "1") {
    Challenge c;
    c.id = id;
    c.targetScore = target;
    c.timeLimit = timeLimit;
    return c;
}

class Goals : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.Load("Plain"));
        world.In([this] {
            GameObject* go = GameObject::Create("Goals");
            missions = go->AddComponent<MissionManager>();
            challenges = go->AddComponent<DailyChallengeManager>();
        });
    }
    void SetGameType(GameType type) {
        world.In([type] { GameState::i()->GameType = type; });
    }

    TestWorld world;
    MissionManager* missions = nullptr;
    DailyChallengeManager* challenges = nullptr;
};

TEST_F(Goals, TheShippedDatabasesLoadEveryGoalInFileOrder) {
    world.In([&] { missions->SetDatabase(Table("Missions.csv")); });
    ASSERT_EQ(missions->missions.size(), 9u);
    std::vector<std::string> ids;
    for (const Mission& m : missions->missions) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"}));
    const Mission* chain = world.In([&] { return missions->MissionForID("2-2"); });
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->targetEvent, MissionEvent::Chain);
    EXPECT_EQ(chain->targetScore, 5);
    EXPECT_EQ(missions->missions[5].scope, MissionScope::Global);
    EXPECT_EQ(world.log().ErrorCount(), 0);

    world.In([&] { challenges->SetDatabase(Table("Challenges.csv")); });
    ASSERT_EQ(challenges->challenges.size(), 5u);
    EXPECT_EQ(challenges->challenges[0].timeLimit, 30);
    EXPECT_EQ(challenges->challenges[2].timeLimit, 0);
    EXPECT_EQ(challenges->challenges[3].targetScore, 1);
    EXPECT_EQ(world.log().Count("Loading 5 Daily Challenges"), 1);
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

TEST_F(Goals, MissionRecordsFollowTheDatabaseRules) {
    struct Case {
        const char* text;
        size_t loaded;
        MissionEvent event;
        MissionScope scope;
        const char* lastField;  // the scope field as read
        const char* log;        // a line the load must write ("" for none)
    } cases[] = {
        {"ID,d,score,m,5,game\nLevel 2,,,,,\n,x,score,m,5,game\n7-1,d,SCORE,m,5,Global", 1, MissionEvent::Score,
         MissionScope::Global, "Global", "7-1"},
        {"1-1,d,Dunk,m,5,game,extra", 1, MissionEvent::Dunk, MissionScope::Game, "game,extra",
         "Error, didn't find mission scope named: game,extra"},
        {"1-1,d,round,m,5,game\r\n", 1, MissionEvent::Round, MissionScope::Game, "game\r",
         "Error, didn't find mission scope named: game\r"},
        {"1-1,d,jump,m,5,global", 1, MissionEvent::Score, MissionScope::Global, "global",
         "Error, didn't find mission event named: jump"},
        {"1-1,d,score,m\n2-1,d,chain,m,3,game", 1, MissionEvent::Chain, MissionScope::Game, "game",
         "Error, database line 1 has 4 of 6 fields: 1-1,d,score,m"},
        {"1-1,d,score,m,five,game", 0, MissionEvent::Score, MissionScope::Game, "",
         "Error, database line 1 has no number in field 5: five"},
        {"only", 0, MissionEvent::Score, MissionScope::Game, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = *c.log ? world.log().Count(c.log) : 0;
        world.In([&] { missions->SetDatabase(c.text); });
        ASSERT_EQ(missions->missions.size(), c.loaded);
        if (c.loaded) {
            EXPECT_EQ(missions->missions.back().targetEvent, c.event);
            EXPECT_EQ(missions->missions.back().scope, c.scope);
        }
        if (*c.log) {
            EXPECT_EQ(world.log().Count(c.log) - before, 1);
        }
        if (std::string(c.lastField).find(',') != std::string::npos) {
            EXPECT_EQ(missions->missions.back().targetScore, 5) << "the sixth field takes the rest";
        }
    }
}

TEST_F(Goals, AChallengeLineWithTooFewFieldsIsRejectedByItsLineAndTheRestLoad) {
    LogCapture& log = world.log();
    world.In([&] { challenges->SetDatabase("ID,Description\n1,a,score,,10,30\n2,b,score,,10\n3,c,score,,5,x\n4,d,miss,,5,0"); });
    ASSERT_EQ(challenges->challenges.size(), 2u);
    EXPECT_EQ(challenges->challenges[0].id, "1");
    EXPECT_EQ(challenges->challenges[1].id, "4");
    EXPECT_EQ(challenges->challenges[1].targetEvent, ChallengeEvent::Score) << "the event column is not read";
    EXPECT_EQ(log.Count("Error, database line 3 has 5 of 6 fields: 2,b,score,,10"), 1);
    EXPECT_EQ(log.Count("Error, database line 4 has no number in field 6: x"), 1);
    EXPECT_EQ(log.Count("Loading 2 Daily Challenges"), 1);
}

TEST_F(Goals, PointsLeftReadMinusOneWithoutAGoalOrForAYesNoTarget) {
    struct Case {
        bool hasGoal;
        int target, progress, left;
    } cases[] = {{false, 0, 0, -1}, {true, 1, 0, -1}, {true, 50, 60, 0}, {true, 5000, 0, 1000}, {true, 20, 5, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        missions->currentMission.reset();
        challenges->currentChallenge.reset();
        if (c.hasGoal) {
            missions->currentMission = MissionFor(c.target);
            challenges->currentChallenge = ChallengeFor(c.target);
        }
        missions->currentMetadata = challenges->currentMetadata = c.progress;
        EXPECT_EQ(missions->GetPointsLeftForCurrentMission(), c.left);
        EXPECT_EQ(challenges->GetPointsLeftForCurrentChallenge(), c.left);
    }
}

TEST_F(Goals, CompletedMissionsClimbSublevelsAndAThirdFinishesTheLevel) {
    std::vector<bool> finishedLevel;
    Subscription done(MissionManager::completedMissionEvent, [&](const Mission&, bool level) { finishedLevel.push_back(level); });
    world.In([&] {
        missions->CompleteMission();  // none current: nothing happens
        for (const char* id : {"m0", "m1", "m2", "m3"}) {
            missions->currentMission = MissionFor(10, MissionEvent::Score, id);
            missions->completedMission = false;
            missions->currentMetadata = 7;
            missions->CompleteMission();
            missions->CompleteMission();  // once only
            EXPECT_EQ(missions->currentMetadata, 0);
        }
    });
    EXPECT_EQ(finishedLevel, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(missions->currentLevel, 1);
    EXPECT_EQ(missions->currentSublevel, 1);
    EXPECT_EQ(missions->CurrentLevel(), 0) << "the visible level follows at the next reset";
    EXPECT_TRUE(missions->CompletedMission());
    world.In([&] { missions->UpdateUI(); });
    EXPECT_EQ(missions->CurrentLevel(), 1);
    EXPECT_EQ(missions->CurrentSublevel(), 1);
    EXPECT_FALSE(missions->CompletedMission());
    EXPECT_EQ(missions->CurrentMission(), nullptr);
    EXPECT_EQ(world.log().Count("Completed mission: m3"), 1);
}

TEST_F(Goals, EventsCountOnlyTowardACurrentGoalInItsOwnGame) {
    struct Case {
        GameType type;
        bool hasMission;
        MissionEvent event;
        int progress;
    } cases[] = {{GameType::Hotspots, true, MissionEvent::Dunk, 3},
                 {GameType::HotspotsMP, true, MissionEvent::Dunk, 0},
                 {GameType::Hotspots, true, MissionEvent::Score, 0},
                 {GameType::Hotspots, false, MissionEvent::Dunk, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SetGameType(c.type);
        missions->currentMetadata = 0;
        missions->currentMission.reset();
        if (c.hasMission) missions->currentMission = MissionFor(9, MissionEvent::Dunk);
        world.In([&] { missions->LogEvent(c.event, "", 3); });
        EXPECT_EQ(missions->currentMetadata, c.progress);
        EXPECT_EQ(world.In([] { return MissionManager::IsChallengeGame(); }), c.type == GameType::Hotspots);
        EXPECT_FALSE(missions->CompletedMission()) << "logging never completes a mission";
    }

    int completed = 0;
    Subscription done(DailyChallengeManager::completedChallengeEvent, [&](const Challenge&) { ++completed; });
    challenges->currentChallenge = ChallengeFor(5, 0, "c");
    SetGameType(GameType::Practice);
    world.In([&] { challenges->LogEvent(ChallengeEvent::Score, "", 9); });
    EXPECT_EQ(challenges->currentMetadata, 0) << "only in a challenge game";
    SetGameType(GameType::Challenge);
    world.In([&] {
        challenges->LogEvent(ChallengeEvent::Miss, "", 9);
        challenges->LogEvent(ChallengeEvent::Score, "", 3);
        challenges->LogEvent(ChallengeEvent::Score, "", 3);
        challenges->LogEvent(ChallengeEvent::Score, "", 3);
    });
    EXPECT_EQ(challenges->currentMetadata, 6);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(challenges->CompletedChallenge());
    EXPECT_EQ(world.log().Count("Completed Challenge: c"), 1);
}

TEST_F(Goals, AChallengesTimeLimitRunsTheGameClock) {
    CourtManager* court = world.In([] { return GameObject::Create("Court")->AddComponent<CourtManager>(); });
    struct Case {
        bool hasChallenge;
        int limit;
        bool clockRuns;
        float clock;
    } cases[] = {{true, 45, true, 45.0f}, {true, 0, false, 12.0f}, {false, 45, true, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        court->SetGameClockActive(true);
        court->SetGameClock(12.0f);
        challenges->currentMetadata = 4;
        challenges->currentChallenge.reset();
        if (c.hasChallenge) challenges->currentChallenge = ChallengeFor(10, c.limit);
        world.In([&] { challenges->NewGame(); });
        EXPECT_EQ(challenges->currentMetadata, 0);
        EXPECT_EQ(court->GameClockActive(), c.clockRuns);
        EXPECT_FLOAT_EQ(court->GameClock(), c.clock);
    }
}

TEST(ChallengeGame, ANewChallengeGamePutsTheCurrentChallengesLimitOnTheClock) {
    GameWorld world(GameType::Challenge);
    ASSERT_TRUE(world.ok());
    world.Run(1.0f);
    DailyChallengeManager* challenges = world.In([] { return DailyChallengeManager::i(); });
    ASSERT_NE(challenges, nullptr);
    challenges->currentChallenge = ChallengeFor(10, 45);
    challenges->currentMetadata = 3;
    world.Press("RetryButtonPressed");
    world.Step();
    EXPECT_EQ(challenges->currentMetadata, 0);
    EXPECT_TRUE(world.court()->GameClockActive());
    EXPECT_NEAR(world.court()->GameClock(), 45.0f, 0.1f);
}

TEST_F(Goals, LookupsAndModeNamesFailSoftly) {
    EXPECT_EQ(world.In([&] { return missions->MissionForID("9-9"); }), nullptr);
    EXPECT_EQ(world.In([&] { return challenges->ChallengeForID("x"); }), nullptr);
    EXPECT_EQ(world.log().Count("Didn't find mission with id: 9-9"), 1);
    EXPECT_EQ(world.log().Count("Didn't find Challenge with id: x"), 1);
    EXPECT_EQ(MissionManager::ModeStrForScope(2), "Hotspots");
    EXPECT_EQ(MissionManager::ModeStrForScope(4), "");
    EXPECT_EQ(missions->GetCurrentMission(), nullptr);
    EXPECT_EQ(challenges->GetCurrentChallenge(), nullptr);
}

}  // namespace
}  // namespace cs::test
