/*
 * Checks the court manager's rules for a game: baskets, possession, game and shot clocks, shot
 * timing, spot draws, scoring, player lookups and scores sent by a peer. StartGame first sets the
 * game type and then starts the court, since the court reads the type to choose its clock and
 * spots. Events are observed through subscriptions that record what a listener would see at that
 * moment, which fixes the order of the steps inside the manager. The clock tests change static
 * time settings and put them back.
 */
#include <gtest/gtest.h>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/PowerupManager.h"
#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

class CourtManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        court = CourtManager::i();
        ASSERT_NE(court, nullptr);
    }
    // The order matters: the court's NewGame reads the type that GameState has just been given,
    // and the clock runs after that once both the game and the clock are switched on.
    void StartGame(GameType type) {
        GameState::i()->NewGame(type);
        court->NewGame();
        court->SetGameOn(true);
        court->SetGameClockActive(true);
    }
    CourtWorld world;
    CourtManager* court = nullptr;
};

// The two baskets mirror each other across the centre of the court: their sides are 1 and -1, and
// their rim centres lie at x 44.4 and -44.4 at the same height.
TEST_F(CourtManagerTest, FindsBothBasketsByTagAndTheirReferencePoints) {
    Basket* right = court->RightBasket();
    Basket* left = court->LeftBasket();
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->CourtSide(), 1.0f);
    EXPECT_EQ(left->CourtSide(), -1.0f);
    EXPECT_NEAR(right->RimCenterPosition().x, 44.4f, 1e-3f);
    EXPECT_NEAR(left->RimCenterPosition().x, -44.4f, 1e-3f);
    EXPECT_NEAR(right->RimCenterPosition().y, 10.0f, 1e-3f);
    EXPECT_LT(right->RimEdgePosition().x, right->RimCenterPosition().x);  // the edge faces the court
    EXPECT_GT(left->RimEdgePosition().x, left->RimCenterPosition().x);
    EXPECT_GT(right->BackboardCenterPosition().y, right->RimCenterPosition().y);
    EXPECT_EQ(right->scoreCollider->gameObject()->layer(), 12);
    EXPECT_EQ(right->rimColliders.size(), 12u);
}

TEST_F(CourtManagerTest, PossessionChangesResetTheShotClockOnce) {
    StartGame(GameType::Arcade);
    // The team starts at -2 because -1 already means that no team has the ball, so a wrongly
    // raised -1 would be noticed.
    int raised = 0, lastTeam = -2;
    Subscription s(CourtManager::changeActiveTeamEvent, [&](int t) { ++raised, lastTeam = t; });
    EXPECT_EQ(court->GetActiveTeam(), -1);
    court->SetActiveTeam(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lastTeam, 1);
    EXPECT_EQ(court->ShotClock(), 18.0f);
    // A value of 4 serves as a marker: it survives when the same team is set again and goes back
    // to 18 when possession really changes.
    court->SetShotClock(4.0f);
    court->SetActiveTeam(1);  // the same team: no reset, no event
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(court->ShotClock(), 4.0f);
    court->SetActiveTeam(0);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(court->ShotClock(), 18.0f);
    EXPECT_EQ(court->ScoreForTeam(0), court->LeftScore());
    // A number that is no real team is expected to give the right side's score.
    EXPECT_EQ(court->ScoreForTeam(7), court->RightScore());
}

TEST_F(CourtManagerTest, NewGameSetsTheClockOfEachType) {
    struct Case {
        GameType type;
        float clock;
    };
    const Case cases[] = {{GameType::Arcade, 150.99f}, {GameType::ArcadeOneOnOne, 150.99f},
                          {GameType::Hotspots, 30.99f},  {GameType::HotspotsMP, 30.99f},
                          {GameType::ShootoutMP, 60.99f}, {GameType::AroundTheWorldMP, 90.99f}};
    for (const Case& c : cases) {
        // The clock is set to 5 first, so a type that failed to set its own time would show up as
        // 5 instead of passing on a value left by the previous case.
        court->SetGameClock(5.0f);
        GameState::i()->NewGame(c.type);
        court->NewGame();
        EXPECT_NEAR(court->GameClock(), c.clock, 1e-4f) << GameTypeName(c.type);
    }
    // Practice is the opposite case: the 5 must still be there after NewGame.
    court->SetGameClock(5.0f);
    GameState::i()->NewGame(GameType::Practice);
    court->NewGame();
    EXPECT_EQ(court->GameClock(), 5.0f) << "practice keeps the clock it had";
    EXPECT_EQ(court->GetActiveTeam(), -1);
    EXPECT_FALSE(court->GameOn());
}

TEST_F(CourtManagerTest, LastTenSecondsTickOncePerSecondAndTheBuzzerEndsTheClock) {
    StartGame(GameType::Arcade);
    int expired = 0;
    bool activeDuringExpiry = false;
    float clockDuringExpiry = -1.0f;
    // The listener records the clock from inside the event: it must already read 0 but still be
    // active, so the manager raises the event before it switches the clock off.
    Subscription s(CourtManager::gameClockExpiredEvent, [&] {
        ++expired;
        activeDuringExpiry = court->GameClockActive();
        clockDuringExpiry = court->GameClock();
    });

    struct Case {
        float clock, step;
        int ticks;
        float volume;
    };
    // The expected volumes fit (16 - s) / 15 for second s: 6/15 = 0.4 at 10, 7/15 at 9 and 15/15 =
    // 1 at 1. In the second case the clock goes from 10.5 to 8.9 and passes both 10 and 9, yet one
    // tick sounds, at the volume of 9.
    const Case cases[] = {{10.02f, 0.04f, 1, 0.4f},         // crosses second 10
                          {10.5f, 1.6f, 1, 7.0f / 15.0f},   // crosses 10 and 9: only the lowest sounds
                          {11.2f, 0.1f, 0, 0.0f},           // at or above 11 nothing ticks
                          {1.01f, 0.02f, 1, 1.0f}};         // second 1 at full volume
    // The maximum caps how much time one frame may advance; at the 1/3 s restored below, the 1.6 s
    // step would be cut short and could not cross two seconds.
    Time::maximumDeltaTime = 2.0f;  // let one frame cross two whole seconds
    for (const Case& c : cases) {
        // The clock is stopped during the waiting frames so that it cannot tick on its own before
        // the next case sets it.
        court->SetGameClockActive(false);
        world.Step(30);  // earlier ticks end and their players are free again
        court->SetGameClockActive(true);
        court->SetGameClock(c.clock);
        world.frameDelta = c.step;
        world.Step();
        // Back to the normal frame at once, so that the long step applies to a single frame.
        world.frameDelta = 1.0f / 60.0f;
        std::vector<AudioSource*> ticks = world.Playing("tick");
        ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks) << c.clock;
        if (c.ticks) {
            EXPECT_NEAR(ticks[0]->volume, c.volume, 1e-5f) << c.clock;
        }
        EXPECT_NEAR(court->GameClock(), c.clock - c.step, 1e-4f);
    }

    Time::maximumDeltaTime = 1.0f / 3.0f;
    // A step of 0.02 from 0.01 would end at -0.01; the clock must stop at exactly 0 instead.
    court->SetGameClock(0.01f);
    world.frameDelta = 0.02f;
    world.Step();
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(activeDuringExpiry);
    EXPECT_EQ(clockDuringExpiry, 0.0f);
    EXPECT_EQ(court->GameClock(), 0.0f);
    EXPECT_FALSE(court->GameClockActive());
    EXPECT_EQ(world.Playing("buzzer").size(), 1u);
    world.Step();
    EXPECT_EQ(expired, 1) << "a stopped clock does nothing more";
}

TEST_F(CourtManagerTest, TheClockRunsOnlyInClockModesWhileTheGameIsOnAndNotPaused) {
    // This type is given 150.99 as well, but half a second of play must not change it.
    StartGame(GameType::ArcadeOneOnOne);
    world.Step(30);
    EXPECT_NEAR(court->GameClock(), 150.99f, 1e-4f) << "one-on-one shows no clock";

    StartGame(GameType::Arcade);
    world.Step(60);
    // Sixty frames make one second, so 150.99 becomes 149.99.
    EXPECT_NEAR(court->GameClock(), 149.99f, 1e-3f);
    GameManager::i()->paused = true;
    world.Step(60);
    EXPECT_NEAR(court->GameClock(), 149.99f, 1e-3f);
    GameManager::i()->paused = false;
    // At half speed one real second takes 0.5 * 0.5 = 0.25 s off the clock, from 149.99 to 149.74.
    Time::timeScale = 0.5f;
    world.Step(60);  // the clock runs at the square of the time scale
    Time::timeScale = 1.0f;
    EXPECT_NEAR(court->GameClock(), 149.74f, 2e-3f);
    // Ending the game stops the clock, although nobody switched the clock itself off.
    court->EndGame();
    world.Step(60);
    EXPECT_NEAR(court->GameClock(), 149.74f, 2e-3f);
}

// A shot goes in when its release is less than the window away from the perfect time, early or
// late. The window grows with ability and shrinks with distance. For a two-pointer the rows place
// it between 0.22 and 0.23 s at ability 1 and between 0.07 and 0.08 s at ability 0; from the
// backcourt at ability 0 it lies between 0.004 and 0.006 s. Misses near the window read as slight,
// farther ones as early or late.
TEST_F(CourtManagerTest, MakeWindowByPlacementAndAbility) {
    struct Case {
        ShotPlacement placement;
        float ability, release;  // release: seconds after the perfect time (negative: early)
        bool goesIn;
        const char* text;
    };
    const Case cases[] = {
        {ShotPlacement::TwoPointer, 1.0f, 0.0f, true, "Perfect!"},
        {ShotPlacement::TwoPointer, 1.0f, 0.2f, true, "Perfect!"},
        {ShotPlacement::TwoPointer, 1.0f, 0.23f, false, "Slightly Late"},
        {ShotPlacement::TwoPointer, 1.0f, -0.23f, false, "Slightly Early"},
        {ShotPlacement::TwoPointer, 0.0f, 0.07f, true, "Perfect!"},
        {ShotPlacement::TwoPointer, 0.0f, -0.2f, false, "Early Release"},
        {ShotPlacement::TwoPointer, 0.0f, 0.2f, false, "Late Release"},
        {ShotPlacement::TwoPointer, 3.0f, 0.22f, true, "Perfect!"},      // abilities clamp to 1
        {ShotPlacement::TwoPointer, -2.0f, 0.08f, false, "Slightly Late"},  // and to 0
        {ShotPlacement::ThreePointer, 0.5f, 0.05f, true, "Perfect!"},
        {ShotPlacement::ThreePointer, 0.5f, 0.1f, false, "Slightly Late"},
        {ShotPlacement::ThreePointer, 0.5f, 0.13f, false, "Late Release"},
        {ShotPlacement::Backcourt, 0.0f, 0.004f, true, "Perfect!"},
        {ShotPlacement::Backcourt, 0.0f, -0.006f, false, "Slightly Early"},
        {ShotPlacement::Backcourt, 1.0f, 0.024f, true, "Perfect!"},
    };
    // The rows give the release relative to this time, so its own value does not matter to the
    // results.
    const float perfect = 0.8f;
    for (const Case& c : cases) {
        // The same ability is passed twice, once for each of the two ability arguments, so a row
        // does not depend on which of them its placement uses.
        const float w = CourtManager::MakeWindow(c.placement, c.ability, c.ability, 0.15f, -0.1f, 0.1f);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.placement) << " ability " << c.ability << " release "
                                        << c.release);
        EXPECT_EQ(CourtManager::WillScore(perfect + c.release, perfect, w), c.goesIn);
        EXPECT_STREQ(CourtManager::WillScoreText(perfect + c.release, perfect, w), c.text);
    }
    // The same through the court manager with the game's own timings and catalogue.
    EXPECT_TRUE(court->CalculateWillScore(1.0f, 0.8f, ShotPlacement::TwoPointer, 1.0f, 1.0f));
    // Released 0.4 s before the perfect time with no ability at all, far outside the window for a
    // three-pointer.
    EXPECT_EQ(court->CalculateWillScoreStr(0.4f, 0.8f, ShotPlacement::ThreePointer, 0.0f, 0.0f), "Early Release");
    // Here the two abilities differ, 0 and 0.5, which the rows above never try; the window must
    // come out as 0.06.
    const float w3 = CourtManager::MakeWindow(ShotPlacement::ThreePointer, 0, 0.5f, 0.15f, -0.1f, 0.1f);
    EXPECT_NEAR(w3, 0.06f, 1e-6f);
    EXPECT_FALSE(CourtManager::WillScore(perfect + w3, perfect, w3)) << "exactly on the window misses";
    // With a window of zero even a release at the perfect time cannot score, and the text says so
    // instead of naming a timing error.
    EXPECT_STREQ(CourtManager::WillScoreText(perfect, perfect, 0.0f), "IMPOSSIBLE");
}

TEST_F(CourtManagerTest, SpotDrawsAvoidTakenSpotsAndRecordThemOnlyInHotspotsGames) {
    StartGame(GameType::Practice);
    ASSERT_EQ(court->spots.size(), 24u);
    ASSERT_EQ(court->spotsHard.size(), 16u);
    // Fifty draws from 24 spots must repeat some, which is harmless here because nothing is
    // recorded outside a Hotspots game.
    for (int i = 0; i < 50; ++i) court->SpawnSpotPos(false);
    EXPECT_TRUE(court->spotsUsed.empty()) << "practice records nothing";

    StartGame(GameType::Hotspots);
    std::vector<Vector3> drawn;
    // There are exactly as many draws as spots, so each spot must come up once; the pairwise
    // comparison below finds any repeat.
    for (int i = 0; i < 24; ++i) drawn.push_back(court->SpawnSpotPos(false));
    EXPECT_EQ(court->spotsUsed.size(), 24u);
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b) EXPECT_GT((drawn[a] - drawn[b]).magnitude(), 0.01f);
    // Even the last draw, with one free spot among 24, must find it within the limit on attempts.
    EXPECT_EQ(world.log().Count("Hit safety in Hotspots!"), 0);
    court->SpawnSpotPos(false);  // every spot taken: 500 draws, then the last one, unrecorded
    EXPECT_EQ(world.log().Count("Hit safety in Hotspots!"), 1);
    EXPECT_EQ(court->spotsUsed.size(), 24u);

    // Without this the 24 spots recorded above would still count as taken, and the size of 2
    // checked after the chain would not hold.
    court->ClearSpotsUsed();
    auto chain = court->SpawnSpotChainPos(true);
    ASSERT_EQ(court->spotsUsed.size(), 2u);
    // Looks for the drawn pair as two consecutive entries of the hard list, in that order; a
    // reversed pair does not count.
    bool neighbours = false;
    for (size_t i = 0; i + 1 < court->spotsHard.size(); ++i)
        neighbours = neighbours || (court->spotsHard[i]->position() == chain[0] &&
                                    court->spotsHard[i + 1]->position() == chain[1]);
    EXPECT_TRUE(neighbours) << "a chain is two neighbours of the hard list, the first listed first";
    // The two offsets are about 0.0052 and 0.0069 long, so a position matches a used spot within a
    // small tolerance that lies between them, not by exact equality.
    EXPECT_TRUE(court->ContainsSpot(chain[1] + Vector3{0.003f, 0.003f, 0.003f}));
    EXPECT_FALSE(court->ContainsSpot(chain[1] + Vector3{0.004f, 0.004f, 0.004f}));
}

TEST_F(CourtManagerTest, ACourtWithoutSpotsGivesEmptyListsAndGuardedDraws) {
    // Removed before the game starts, because the start is when the court fills its spot lists;
    // after that, it would come too late.
    Court::current()->courtLocationsTransform = nullptr;
    StartGame(GameType::Hotspots);
    EXPECT_TRUE(court->spots.empty());
    EXPECT_TRUE(court->spotsHard.empty());
    // With nothing to draw from, the result is the zero position, and it is not recorded as used
    // although this is a Hotspots game.
    EXPECT_EQ(court->SpawnSpotPos(false), Vector3::zero());
    auto chain = court->SpawnSpotChainPos(false);
    EXPECT_EQ(chain[0], Vector3::zero());
    EXPECT_TRUE(court->spotsUsed.empty());
}

TEST_F(CourtManagerTest, ABasketIsAnnouncedMultipliedButCountedPlain) {
    StartGame(GameType::Hotspots);
    Player* p = world.SpawnPlayer({30, 0, 0}, 0, true);
    PowerupManager::i()->Add(HotspotPowerup::DoublePoints, 25.0f);
    int announced = 0, scoreDuringEvent = -1;
    // Takes down both the announced points and the score at that moment, since the event goes out
    // before the basket is counted.
    Subscription s(CourtManager::scoreEvent, [&](Player*, Ball*, int pts, ShotType) {
        announced = pts;
        scoreDuringEvent = court->ScoreForTeam(0);
    });
    // Three points are announced as 3 * 2 = 6 under the double powerup, while the score itself
    // rises by the plain 3.
    court->Score(p, nullptr, 3, ShotType::Jump);
    EXPECT_EQ(announced, 6);
    EXPECT_EQ(scoreDuringEvent, 0) << "listeners see the score without this basket";
    EXPECT_EQ(court->LeftScore(), 3);
    EXPECT_TRUE(court->RightBasket()->RimFlamesActive()) << "the scorer's target basket burns";
    // No player means no team to credit, so the score stays at 3.
    court->Score(nullptr, nullptr, 2, ShotType::Jump);
    EXPECT_EQ(court->LeftScore(), 3) << "without a player only the event goes out";
    EXPECT_EQ(court->OurScore(), 3);
    EXPECT_EQ(court->OpponentScore(), 0);
}

TEST_F(CourtManagerTest, PlayerLookupsFollowTheListAndTheirRules) {
    StartGame(GameType::Arcade);
    // The order of spawning matters: the first and second player of a team are taken in list
    // order, not by distance. The positions along x, 0, 3, 2 and 30, serve the push checks below.
    Player* a0 = world.SpawnPlayer({0, 0, 0}, 0, true);
    Player* b1 = world.SpawnPlayer({3, 0, 0}, 1, false, 1001);
    Player* a1 = world.SpawnPlayer({2, 0, 0}, 0, false, 1002);
    Player* b2 = world.SpawnPlayer({30, 0, 0}, 1, false, 1003);
    world.Step();
    EXPECT_EQ(court->FirstPlayerForTeam(0), a0);
    EXPECT_EQ(court->SecondPlayerForTeam(0), a1);
    EXPECT_EQ(court->FirstPlayerForTeam(1), b1);
    EXPECT_EQ(court->SecondPlayerForTeam(1), b2);
    // No player belongs to team 5, so the lookup ends without a result.
    EXPECT_EQ(court->SecondPlayerForTeam(5), nullptr);

    EXPECT_EQ(court->PushPlayer(a0), b1) << "the teammate at 2 is skipped, the opponent at 3 is found";
    b1->SetState(Player::State::Blocking);
    // The other opponent stands 30 away, out of reach, so no one is left to push.
    EXPECT_EQ(court->PushPlayer(a0), nullptr) << "an opponent busy in a one-shot action is skipped";
    // A bare position has no team, so players of both sides qualify and the one standing at that
    // point is found.
    EXPECT_EQ(court->PushPlayer(Vector3{0, 0, 0}), a0);
    a0->SetState(Player::State::Taunting);
    EXPECT_EQ(court->PushPlayer(Vector3{0, 0, 0}), a1) << "near a position a taunt counts as busy";
    // The nearest player is 20 away here, which is beyond the reach of a push.
    EXPECT_EQ(court->PushPlayer(Vector3{-20, 0, 0}), nullptr);
}

TEST_F(CourtManagerTest, APeersScoreCountsOnlyForTheRemotePlayerAndAShotWorthHavingBeenMade) {
    StartGame(GameType::ShootoutMP);
    Player* local = world.SpawnPlayer({20, 0, 0}, 0, true);
    Player* remote = world.SpawnPlayer({-20, 0, 0}, 1, false, 1001);
    // Packets name players by playerNum, so the two need different numbers; 2 is the remote
    // player's.
    local->playerNum = 0;
    remote->playerNum = 2;
    MultiplayerManager* online = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
    // Writes the packet and reads it back before handing it on, so the manager gets what a peer's
    // message would decode to. A failed ASSERT inside the lambda leaves the lambda, not the whole
    // test.
    auto receive = [&](int playerNum, int points, int shotType) {
        ScorePacket sent;
        sent.playerNum = playerNum;
        sent.points = points;
        sent.shotType = shotType;
        ScorePacket got;
        ASSERT_TRUE(ReadPacket(WritePacket(sent), got));
        online->Score(got);
    };
    receive(2, 2, 0);
    EXPECT_EQ(court->RightScore(), 0) << "no match, no basket";
    online->matchActive = true;
    receive(2, 2, 0);
    EXPECT_EQ(court->RightScore(), 2);
    receive(2, 10, 0);  // a hotspot-priced basket
    EXPECT_EQ(court->RightScore(), 12);
    struct Bad {
        int playerNum, points, shotType;
    };
    // One field is wrong in each message: player 0 is the local one and 3 is nobody, 7 and -3 are
    // no valid points, and 9 and -1 are no shot types. The score must stay at 12.
    for (Bad b : {Bad{0, 3, 0}, Bad{3, 3, 0}, Bad{2, 7, 0}, Bad{2, -3, 0}, Bad{2, 3, 9}, Bad{2, 3, -1}}) receive(b.playerNum, b.points, b.shotType);
    EXPECT_EQ(court->RightScore(), 12);
    EXPECT_EQ(court->LeftScore(), 0) << "a message never credits the local player";
    // Six messages were dropped with this text, one for each entry above; the one sent before the
    // match began is not among them.
    EXPECT_EQ(world.log().Count("Dropped a SCORE message that does not fit the match"), 6);
}

}  // namespace
}  // namespace cs::test
