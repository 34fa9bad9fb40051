// The Hotspots mode on the real court: rounds of cones and hotspots, the ball count of each round,
// the dunk round, the three ways a game ends and where its score goes.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "foundation/PrefsSandbox.h"
#include "menus/EndGameScreen.h"
#include "menus/TitleManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/Tutorial.h"
#include "online/LeaderboardManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/TextMesh.h"
#include "platform/services/ScriptedLeaderboards.h"
#include "players/AnimationManager.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Cone.h"
#include "simulation/DunkRunway.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "support/GameWorld.h"
#include "support/TitlePan.h"
#include "ui/ChainUI.h"

namespace cs::test {
namespace {

HotspotsGameManager* Mode() { return HotspotsGameManager::i(); }
// Asks the game state again on each call, so the result follows a change of scene or player; it
// can be null, which RackShooter checks for.
Player* Main() { return GameState::i()->MainPlayer().get(); }
// Needs a world that already has its BallRacks, because the result of the lookup is dereferenced
// at once.
BallRack* Rack() { return OptionalSingleton<BallRacks>()->hotspotRack.get(); }

// Counts the obstacles that still exist and carry a Cone. A reference that has gone empty adds
// nothing, so the result can be lower than the length of the list.
int LiveCones() {
    int n = 0;
    for (const Ref<GameObject>& r : Mode()->hotspotObstacles) n += r && r->GetComponent<Cone>();
    return n;
}

/// A Hotspots game past its start, the guidance already seen; leaderboard submissions recorded.
struct HotspotsGame {
    // The lambda runs while w is being built, so the tips count as seen and the recording
    // leaderboards are in place before the game begins. Services takes ownership of the fake;
    // boards is a plain pointer to it and is good only as long as Services keeps it.
    explicit HotspotsGame(uint32_t seed = 1)
        : w(GameType::Hotspots, seed, [this] {
              CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
              auto fake = std::make_unique<ScriptedLeaderboards>();
              boards = fake.get();
              Services::Get().SetLeaderboards(std::move(fake));
          }) {
        // The three handlers capture this, so a HotspotsGame has to stay at one address while they
        // are subscribed.
        end = w.In([this] {
            return Subscription(GameManager::endGameEvent, [this](EndGameType t) { ends.push_back(t); });
        });
        misses = w.In([this] {
            return Subscription(CourtManager::missEvent, [this](Player* p, Ball*, int, ShotType t) {
                if (p == Main()) missTypes.push_back(t);
            });
        });
        // Takes down the live hotspots and the round number during the event itself, because the
        // basket that clears a round is followed by a new round with other values. Baskets of
        // other players are left out.
        scores = w.In([this] {
            return Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int points, ShotType t) {
                if (p != Main()) return;
                scored.push_back({points, t, static_cast<int>(Mode()->hotspots.size()), Mode()->RoundNumber()});
            });
        });
    }
    // False if the world could not be made or the game did not become active, so a test should
    // assert it before it looks at the court.
    bool Start() { return w.ok() && w.RunUntilActive(); }
    bool Ended() const { return !ends.empty(); }

    struct Basket {
        int points;
        ShotType type;
        int hotspotsLeft;  ///< live hotspots when the basket counted
        int round;
    };
    // Set while the world is made, so it comes first.
    ScriptedLeaderboards* boards = nullptr;
    // Members are built in the order they are declared: the lambda given to w writes to boards,
    // and the subscriptions below are made through w.
    GameWorld w;
    std::vector<EndGameType> ends;
    std::vector<ShotType> missTypes;
    std::vector<Basket> scored;
    // Declared last and so destroyed first, before the lists the handlers write to and before the
    // world.
    Subscription end, misses, scores;
};

/// Plays the main player from the rack: every ball is shot from where it was taken, never from a
/// hotspot, so each shot costs a ball and clears nothing.
class RackShooter {
public:
    // Call once per frame of 1/60 s. It walks to the nearest rack ball, stands still, presses the
    // right side and lets go at the perfect moment. With a perfect shot time of 0.8 s the count
    // starts at 1 on the press and reaches 48 after 47 more calls; 48/60 is 0.8, so the button is
    // released there.
    void Step() {
        Player* main = Main();
        if (!main) return;
        if (holding_ > 0) {
            // Read again on each call, with 0.8 s standing in while there is no AnimationManager.
            const float perfect = AnimationManager::i() ? AnimationManager::i()->perfectShotTime : 0.8f;
            if (++holding_ * (1.0f / 60.0f) >= perfect) {
                finger_.HoldRight(false);
                holding_ = 0;
            }
            return;
        }
        if (main->HoldsBall()) {
            finger_.Steer({0.0f, 0.0f});
            // Steering has just been let go, but the player may still be moving; the press waits
            // until he stands and may shoot, so the shot is taken from beside the rack.
            if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
            finger_.HoldRight(true);
            holding_ = 1;
            return;
        }
        // With no ball to fetch, as when the last one is in flight, the steering is released so
        // that the player does not run on in the old direction.
        const Ball* ball = Rack()->FindClosestBall(main->transform()->position());
        if (!ball) return finger_.Steer({0.0f, 0.0f});
        const Vector3 d = ball->transform()->position() - main->transform()->position();
        // Steering is on the floor plane, so the height difference to the ball is dropped and z
        // becomes the second axis.
        finger_.Steer({d.x, d.z});
    }

private:
    RobotFinger finger_;
    // Frames the shot button has been down, counting the one of the press; 0 means it is up.
    int holding_ = 0;
};

TEST(HotspotsRounds, RoundOneFillsTheRackDropsItsConesOneAfterAnotherAndShowsItsHotspot) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    // Gives the new round one frame to put its first cone and hotspot on the court.
    g.w.Step();
    g.w.In([] {
        EXPECT_EQ(Mode()->RoundNumber(), 1);
        EXPECT_EQ(Mode()->BallsLeft(), 6);
        EXPECT_EQ(Rack()->VisibleBalls(), 6);
        EXPECT_EQ(LiveCones(), 1) << "the second cone drops 0.3 s after the first";
        EXPECT_EQ(Mode()->hotspots.size(), 1u);
        // The clock opens at 30 s plus 0.99 s of grace; the tolerance of 0.05 s covers about three
        // frames already played.
        EXPECT_NEAR(CourtManager::i()->GameClock(), 30.99f, 0.05f);
    });
    // Just past the 0.3 s at which the second cone drops.
    g.w.StepSeconds(0.35f);
    g.w.In([] {
        EXPECT_EQ(LiveCones(), 2);
        EXPECT_EQ(Mode()->hotspots.size(), 1u);
        Hotspot* spot = Mode()->hotspots.front().get();
        // A failed ASSERT inside a lambda leaves only the lambda, not the test; here it keeps the
        // lines below from using a null hotspot.
        ASSERT_NE(spot, nullptr);
        EXPECT_TRUE(spot->Alive());
        EXPECT_EQ(Mode()->HotspotForID(spot->hotspotNum), spot);
        // Cones and hotspots stand on different floor spots.
        for (const Vector3& cone : Mode()->obstaclesList)
            EXPECT_GT((cone - Mode()->hotspotsList.front()).magnitude(), 0.1f);
    });
}

TEST(HotspotsRounds, EveryRoundButTheFirstOpensWithTheNewRoundSoundDunkRoundsIncluded) {
    HotspotsGame g;
    ASSERT_TRUE(g.w.ok());
    // A silent clip of the test's own, 800 samples at 8000 a second or 0.1 s long. It is
    // recognised by identity, so other sounds playing at the time are not counted.
    const std::shared_ptr<AudioClip> cue = AudioClip::Create("new round", 8000, 1, std::vector<int16_t>(800, 0));
    // Set before the start, so a sound in round 1 would be heard too.
    g.w.In([&] { Mode()->newRoundCrumb.clip = cue; });
    // Counts the active audio objects that are playing this very clip at the moment; the null
    // checks skip entries without an object or a source.
    auto playing = [&] {
        return g.w.In([&] {
            int n = 0;
            for (const Ref<AudioPlayer>& p : AudioManager::i()->audioObjects)
                n += p && p->gameObject()->activeInHierarchy() && p->AudioSource() && p->AudioSource()->clip == cue &&
                     p->AudioSource()->isPlaying();
            return n;
        });
    };
    ASSERT_TRUE(g.Start());
    g.w.Step();
    EXPECT_EQ(playing(), 0) << "round 1";
    g.w.StepSeconds(2.5f);
    g.w.In([] { Mode()->EndRound(); });
    g.w.Step();
    EXPECT_EQ(playing(), 1) << "round 2";
    // Longer than the 0.1 s clip: the sound of round 2 is over by now, so the one counted next
    // belongs to the dunk round.
    g.w.StepSeconds(0.5f);
    // Fills the dunk meter in one go, which replaces round 2 with a dunk round.
    g.w.In([] { Main()->IncreaseDunkPower(1.0f); });
    g.w.Step();
    EXPECT_EQ(g.w.In([] { return Mode()->DunkRound(); }), true);
    EXPECT_EQ(playing(), 1) << "the dunk round";
}

TEST(HotspotsRounds, EachRoundHasTheBallsConesAndHotspotsOfItsNumber) {
    // The rounds sit where a count changes: a second hotspot at 4, five balls at 5, a third cone
    // and hotspot at 6, four balls at 10, a fourth cone at 11. Keep them in rising order, because
    // one game runs through the whole table and can only move forward.
    struct Case {
        int round, balls, cones, hotspots;
    } cases[] = {
        {1, 6, 2, 1}, {3, 6, 2, 1}, {4, 6, 2, 2}, {5, 5, 2, 2},  {6, 5, 3, 3},
        {9, 5, 3, 3}, {10, 4, 3, 3}, {11, 4, 4, 3}, {12, 4, 4, 3},
    };
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        // An ended round starts the next at once, as a won round does.
        while (g.w.In([] { return Mode()->RoundNumber(); }) < c.round) g.w.In([] { Mode()->EndRound(); });
        // One frame is enough to fill the rack but not to show more than the first hotspot, so the
        // two are checked here and the full counts later.
        g.w.Step();
        g.w.In([&] {
            EXPECT_EQ(Mode()->hotspots.size(), 1u) << "hotspots appear one after another";
            EXPECT_EQ(Mode()->BallsLeft(), c.balls);
            EXPECT_EQ(Rack()->VisibleBalls(), c.balls);
        });
        // Time for the objects that come one after another: if each cone follows 0.3 s after the
        // last, the fourth drops at 0.9 s.
        g.w.StepSeconds(1.0f);
        g.w.In([&] {
            // The lists of planned positions and the objects on the court are counted separately,
            // so a position that never got its cone or hotspot shows up.
            EXPECT_EQ(Mode()->obstaclesList.size(), static_cast<size_t>(c.cones));
            EXPECT_EQ(LiveCones(), c.cones);
            EXPECT_EQ(Mode()->hotspotsList.size(), static_cast<size_t>(c.hotspots));
            EXPECT_EQ(Mode()->hotspots.size(), static_cast<size_t>(c.hotspots));
            EXPECT_FALSE(g.Ended());
        });
    }
}

/// Index of the position in the court's spot list, or -1.
int SpotIndex(const std::vector<Ref<Transform>>& list, const Vector3& pos) {
    // Positions are floats, so a distance under 0.01 counts as the same spot. Empty entries are
    // passed over without shifting the indices of the others.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && (list[i]->position() - pos).magnitude() < 0.01f) return static_cast<int>(i);
    return -1;
}

TEST(HotspotsRounds, HardSpotsAndNeighbouringPairsComeAsOftenAsTheRoundNumberAsks) {
    // The ranges are wide enough for chance. In round 11 a quarter of the positions are hard
    // outright and the rest 1 in 5, so 0.25 + 0.75 x 0.2 = 0.4 is expected and 0.34 to 0.46
    // accepted.
    struct Case {
        int round;
        float hardMin, hardMax;  ///< share of positions from the hard list
        float pairMin, pairMax;  ///< share of rounds whose first two hotspots stand side by side
    } cases[] = {
        {5, 0.0f, 0.0f, 0.0f, 0.2f},      // never hard; two single draws
        {6, 0.14f, 0.26f, 0.3f, 0.5f},    // 1 in 5; a chain 1 in 3 (and neighbours by chance)
        {11, 0.34f, 0.46f, 0.3f, 0.5f},   // 1 in 4, else 1 in 5
    };
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        while (g.w.In([] { return Mode()->RoundNumber(); }) < c.round) g.w.In([] { Mode()->EndRound(); });
        g.w.In([&] {
            CourtManager* court = CourtManager::i();
            // Round 6 has three cones and three hotspots, so 600 passes give 3600 positions,
            // enough for the shares to settle near their odds.
            constexpr int kRounds = 600;
            int positions = 0, hard = 0, pairs = 0;
            for (int n = 0; n < kRounds; ++n) {
                // Gives back the spots drawn in the pass before; otherwise later passes would draw
                // from fewer and fewer free spots and the shares would shift.
                court->ClearSpotsUsed();
                Mode()->GenereateObstacles();
                Mode()->GenerateHotspots();
                std::vector<Vector3> all = Mode()->obstaclesList;
                all.insert(all.end(), Mode()->hotspotsList.begin(), Mode()->hotspotsList.end());
                for (const Vector3& p : all) {
                    ++positions;
                    // A comparison adds 1 or 0, so a position found only in the ordinary list
                    // raises the total but not the hard count.
                    hard += SpotIndex(court->spotsHard, p) >= 0;
                }
                // Needs at least two hotspots, which holds from round 4 on; a case for an earlier
                // round would read past the end of the list.
                const Vector3 a = Mode()->hotspotsList[0], b = Mode()->hotspotsList[1];
                for (const auto* list : {&court->spots, &court->spotsHard}) {
                    const int i = SpotIndex(*list, a), j = SpotIndex(*list, b);
                    // Only the spot directly after the first counts: 4 then 5 is a pair, 5 then 4
                    // is not. The test for i keeps a miss from passing as one, since i = -1 and j
                    // = 0 would also differ by one.
                    if (i >= 0 && j == i + 1) ++pairs;
                }
            }
            // Frees the spots of the last pass, so the rounds still to be run through find the
            // court as they would in play.
            court->ClearSpotsUsed();
            const float hardShare = static_cast<float>(hard) / static_cast<float>(positions);
            const float pairShare = static_cast<float>(pairs) / kRounds;
            EXPECT_GE(hardShare, c.hardMin);
            EXPECT_LE(hardShare, c.hardMax);
            EXPECT_GE(pairShare, c.pairMin);
            EXPECT_LE(pairShare, c.pairMax);
        });
    }
}

TEST(HotspotsRounds, AMakeFromAHotspotRemovesItAndClearingTheLastWinsTheRound) {
    HotspotsGame g(11);
    ASSERT_TRUE(g.Start());
    // Hands the player to the robot, which shoots until the first round is won.
    g.w.playing = true;
    ASSERT_TRUE(g.w.RunUntil([] { return Mode()->RoundNumber() == 2; }, 40.0f));
    // Stops the robot as soon as round 2 begins, so the full rack is checked before a ball is
    // taken from it.
    g.w.playing = false;
    ASSERT_FALSE(g.scored.empty());
    // The robot may have scored before, so only the last basket is known to be the one that closed
    // the round.
    const HotspotsGame::Basket& last = g.scored.back();
    EXPECT_EQ(last.round, 1);
    EXPECT_EQ(last.points, 10) << "one hotspot under the shot";
    EXPECT_EQ(last.hotspotsLeft, 0) << "the scored hotspot left the round before the basket counted";
    EXPECT_FALSE(g.Ended());
    g.w.In([] {
        EXPECT_EQ(Mode()->BallsLeft(), 6) << "the next round fills the rack again";
        EXPECT_TRUE(Mode()->RoundActive());
    });
}

TEST(HotspotsEnd, ShootingEveryBallAwayFromTheHotspotsEndsTheGameOutOfBalls) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    RackShooter shooter;
    int shots = 0;
    // The condition also drives the player: each time it is evaluated it lets the shooter act once
    // and then looks whether the game has ended.
    const bool ended = g.w.RunUntil(
        [&] {
            g.w.In([&] { shooter.Step(); });
            // A shot ends as a basket or as a miss, so the two lists together count the balls
            // used. It is updated before the end is tested, so the last shot is included.
            shots = static_cast<int>(g.scored.size() + g.missTypes.size());
            return g.Ended();
        },
        60.0f);
    ASSERT_TRUE(ended);
    EXPECT_EQ(g.ends.front(), EndGameType::OutOfBalls);
    // One shot for each of the six balls of round 1.
    EXPECT_EQ(shots, 6);
    // A ball may still go in from beside the rack; such a basket is reported with no points and
    // does not save the game.
    for (const HotspotsGame::Basket& b : g.scored) EXPECT_EQ(b.points, 0) << "no hotspot under the shot";
    g.w.In([] {
        EXPECT_EQ(Mode()->RoundNumber(), 1);
        EXPECT_TRUE(Mode()->hotspots.empty()) << "the end of the game clears the court";
    });
}

TEST(HotspotsEnd, TheRoundClockRunningOutEndsTheGameAndTheScoreGoesToTheTableAndTheLeaderboard) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    // Sets a score without playing, so the table and the leaderboard have a known number to show.
    g.w.In([] { CourtManager::i()->SetLeftScore(35); });
    // The clock starts at 30.99 s: after 30.5 s about half a second is left, and the further 0.6 s
    // brings the total to 31.1 s, just past the end.
    g.w.StepSeconds(30.5f);
    EXPECT_FALSE(g.Ended()) << "a round lasts its 30 s and the 0.99 s grace";
    g.w.StepSeconds(0.6f);
    EXPECT_EQ(g.w.In([] { return CourtManager::i()->GameClock(); }), 0.0f);
    // The end waits for the frames in which it checks that no shot or dunk is in flight.
    ASSERT_TRUE(g.w.RunUntil([&] { return g.Ended(); }, 3.0f));
    EXPECT_EQ(g.ends.front(), EndGameType::GameClockExpired);
    g.w.playing = true;  // the robot closes the level screen
    ASSERT_TRUE(g.w.RunUntil([&] { return g.w.EndScreenShown(); }, 30.0f));
    g.w.In([] {
        const auto& boards = LocalHighScoreManager::i()->LocalScoresDict();
        // Stops before at(), which throws for a board that is not there.
        ASSERT_TRUE(boards.count("HOTSPOTS_SCORE"));
        const std::vector<LocalScore>& table = boards.at("HOTSPOTS_SCORE");
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table.front(), LocalScore(LocalHighScoreManager::i()->defaultName, 35, ""));
    });
    ASSERT_EQ(g.boards->submitted.size(), 1u);
    // The game's board goes to the service under the service's own id for it.
    std::string serviceId;
    // Looked up in the game's own list rather than written here, and checked below for being
    // non-empty so that two empty ids cannot pass as a match.
    g.w.In([&] { serviceId = LeaderboardManager::i()->GetLeaderboard("HOTSPOTS_SCORE")->androidID; });
    EXPECT_EQ(g.boards->submitted.front().leaderboardId, serviceId);
    EXPECT_FALSE(serviceId.empty());
    EXPECT_EQ(g.boards->submitted.front().value, 35);
}

// The player is in the air with the ball as the game ends and lets go a frame later: the shot counts
// before the game is over, once, and the end screen shows and pays what the table and board got.
TEST(HotspotsEnd, AJumpShotHeldOverTheEndCountsOnceAndTheEndScreenShowsWhatWasRecorded) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    RobotFinger finger;
    const float perfect = g.w.In([] { return AnimationManager::i() ? AnimationManager::i()->perfectShotTime : 0.8f; });
    // Frames the button has been down, as in RackShooter; the player is steered by hand here
    // because the end has to fall between press and release.
    int held = 0;
    bool endAsked = false;
    // At most 1200 frames, or 20 s. The input is given before each frame is stepped, so a release
    // asked for here takes effect in the frame that follows the end.
    for (int frame = 0; frame < 60 * 20 && !g.Ended(); ++frame) {
        g.w.In([&] {
            Player* main = Main();
            // Reached first in the frame after the end was asked for, which makes this the release
            // of the shot in the air.
            if (endAsked) return finger.HoldRight(false);
            // With a perfect time of 0.8 s the end is asked for at count 47, 47/60 or about 0.783
            // s, and the release follows at 48/60. The player must be in his jump by then, or the
            // end waits for a later frame.
            if (held > 0) {
                // A frame before the release the game ends; the release comes after it.
                if (++held * (1.0f / 60.0f) >= perfect - 1.0f / 60.0f && main->IsJumpShooting()) {
                    GameManager::Current()->EndGame(EndGameType::GameClockExpired, nullptr);
                    endAsked = true;
                }
                return;
            }
            if (main->HoldsBall()) {
                finger.Steer({0.0f, 0.0f});
                if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
                finger.HoldRight(true);
                held = 1;
                return;
            }
            const Ball* ball = Rack()->FindClosestBall(main->transform()->position());
            if (!ball) return finger.Steer({0.0f, 0.0f});
            const Vector3 d = ball->transform()->position() - main->transform()->position();
            finger.Steer({d.x, d.z});
        });
        g.w.Step();
    }
    ASSERT_TRUE(g.Ended());
    // Leaves no finger on the screen for the robot that takes over below.
    g.w.In([&] { finger.LiftAll(); });
    ASSERT_TRUE(endAsked);
    // Subscribed only after the end, so the shot that was under way is not measured by it; any
    // basket from here on must be worth nothing.
    Subscription late = g.w.In([] {
        return Subscription(CourtManager::scoreEvent, [](Player*, Ball*, int points, ShotType) {
            EXPECT_EQ(points, 0) << "a basket after the end";
        });
    });
    g.w.playing = true;  // the robot closes the level screen
    ASSERT_TRUE(g.w.RunUntil([&] { return g.w.EndScreenShown(); }, 30.0f));
    ASSERT_EQ(g.scored.size(), 1u) << "the shot under way at the end counted";
    g.w.In([&] {
        const std::vector<LocalScore>& table = LocalHighScoreManager::i()->LocalScoresDict().at("HOTSPOTS_SCORE");
        ASSERT_EQ(table.size(), 1u);
        // The score in the table is the reference for the basket, the end screen, its coins and
        // the court, so a shot counted in some of them but not in others fails here.
        const int recorded = table.front().score;
        EXPECT_EQ(recorded, g.scored.front().points);
        EndGameScreen* screen = EndGameScreen::Current();
        EXPECT_EQ(screen->leftScore, recorded);
        EXPECT_EQ(screen->ourScore, recorded);
        EXPECT_EQ(screen->coins, GameManager::Current()->CoinsForScore(recorded));
        EXPECT_EQ(CourtManager::i()->LeftScore(), recorded);
    });
    ASSERT_EQ(g.boards->submitted.size(), 1u);
    EXPECT_EQ(g.boards->submitted.front().value, g.scored.front().points);
}

TEST(HotspotsEnd, AQuitGameReportsNoScore) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    // A score above zero, so that an empty table cannot be explained by there being nothing to
    // record.
    g.w.In([] { CourtManager::i()->SetLeftScore(20); });
    g.w.Press("QuitButtonPressed");
    // Time for the quit to run its course, so a late report would be caught too.
    g.w.StepSeconds(3.0f);
    ASSERT_FALSE(g.ends.empty());
    EXPECT_EQ(g.ends.front(), EndGameType::Quit);
    g.w.In([] {
        // A quit game may leave no score manager, no board or an empty board; each of these means
        // nothing was recorded.
        LocalHighScoreManager* table = OptionalSingleton<LocalHighScoreManager>();
        EXPECT_TRUE(!table || table->LocalScoresDict().count("HOTSPOTS_SCORE") == 0 ||
                    table->LocalScoresDict().at("HOTSPOTS_SCORE").empty());
    });
    EXPECT_TRUE(g.boards->submitted.empty());
}

TEST(HotspotsRounds, RunningIntoAConeWithABallCostsTheBallWhichDiesSoonAfter) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    g.w.StepSeconds(1.0f);
    RobotFinger finger;
    Ref<Ball> stunnedWith;
    // Negative until the first stun of the main player. The handler ignores later ones, so ball
    // and time stay those of the first.
    float stunnedAt = -1.0f;
    Subscription stun = g.w.In([&] {
        return Subscription(CourtManager::stunEvent, [&](Player* p, Ball* b) {
            if (p != Main() || stunnedAt >= 0.0f) return;
            stunnedWith = b;
            stunnedAt = Time::time;
            EXPECT_EQ(Mode()->BallsLeft(), 5) << "the handler before this one took the ball off";
        });
    });
    // Take a rack ball, then walk into the nearest cone with it.
    auto walk = [&] {
        Player* main = Main();
        Vector3 to;
        if (!main->HoldsBall()) {
            const Ball* ball = Rack()->FindClosestBall(main->transform()->position());
            if (!ball) return;
            to = ball->transform()->position();
        } else {
            GameObject* cone = Mode()->hotspotObstacles.front().get();
            if (!cone) return;
            to = cone->transform()->position();
        }
        const Vector3 d = to - main->transform()->position();
        finger.Steer({d.x, d.z});
    };
    ASSERT_TRUE(g.w.RunUntil(
        [&] {
            g.w.In(walk);
            return stunnedAt >= 0.0f;
        },
        20.0f));
    // Stops the walk, so the player does not run into a cone again while the ball's remaining time
    // is measured.
    g.w.In([&] { finger.LiftAll(); });
    ASSERT_TRUE(stunnedWith);
    EXPECT_EQ(g.w.In([] { return Mode()->BallsLeft(); }), 5);
    // The ball is to go after 0.8 s: it must still be there at 0.7 s and be gone at 0.9 s.
    g.w.StepSeconds(0.7f);
    EXPECT_TRUE(stunnedWith->gameObject()->activeInHierarchy()) << "the ball lives 0.8 s";
    g.w.StepSeconds(0.2f);
    EXPECT_FALSE(stunnedWith->gameObject()->activeInHierarchy());
}

TEST(HotspotsDunkRound, AFullDunkMeterSwapsTheRoundForAOneBallDunkRound) {
    struct Case {
        const char* name;
        // Whether the robot goes on playing once the dunk has begun; without its taps the dunk is
        // missed.
        bool tapsTheBar;
    } cases[] = {{"made", true}, {"missed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotspotsGame g;
        ASSERT_TRUE(g.Start());
        // Lets both cones and the hotspot appear first, so that finding none afterwards shows they
        // were cleared away.
        g.w.StepSeconds(1.0f);
        g.w.In([] { Main()->IncreaseDunkPower(1.0f); });
        // No frame is stepped in between: the full meter must swap the round at once, within the
        // call itself.
        g.w.In([] {
            EXPECT_TRUE(Mode()->DunkRound());
            EXPECT_EQ(Mode()->RoundNumber(), 2) << "the dunk round takes a round number";
            EXPECT_EQ(Mode()->BallsLeft(), 1);
            EXPECT_TRUE(Mode()->hotspots.empty());
            EXPECT_EQ(LiveCones(), 0);
            EXPECT_TRUE(OptionalSingleton<DunkRunway>()->Visible());
            EXPECT_NEAR(CourtManager::i()->GameClock(), 30.99f, 0.05f);
        });
        // The rack is checked later than the ball count, after it has had time to show its single
        // ball.
        g.w.StepSeconds(0.5f);
        g.w.In([] { EXPECT_EQ(Rack()->VisibleBalls(), 1); });
        g.w.playing = true;
        // The robot fetches the ball and starts the dunk in both cases; they part only in the next
        // line.
        ASSERT_TRUE(g.w.RunUntil([] { return Main()->IsDunking(); }, 20.0f));
        g.w.playing = c.tapsTheBar;
        // Settled either way: a made dunk leads to an ordinary round, a miss ends the game.
        const bool settled = g.w.RunUntil([&] { return g.Ended() || !Mode()->DunkRound(); }, 20.0f);
        g.w.playing = false;
        ASSERT_TRUE(settled);
        if (c.tapsTheBar) {
            ASSERT_FALSE(g.scored.empty());
            EXPECT_EQ(g.scored.back().type, ShotType::Dunk);
            EXPECT_EQ(g.scored.back().points, 50);
            EXPECT_FALSE(g.Ended());
            g.w.In([] {
                // Round 1 was cut short, the dunk took number 2, and play goes on at 3 with the
                // six balls of an early round.
                EXPECT_EQ(Mode()->RoundNumber(), 3);
                EXPECT_EQ(Mode()->BallsLeft(), 6);
            });
        } else {
            ASSERT_FALSE(g.missTypes.empty());
            EXPECT_EQ(g.missTypes.back(), ShotType::Dunk);
            ASSERT_TRUE(g.Ended());
            // The dunk round has one ball, so a missed dunk leaves none and ends the game like any
            // empty rack.
            EXPECT_EQ(g.ends.front(), EndGameType::OutOfBalls);
        }
    }
}

TEST(HotspotsNewGame, RetryOrReplayFromPauseLeavesNoRoundOfTheLastGameRunning) {
    for (const char* button : {"RetryButtonPressed", "ReplayButtonPressed"}) {
        SCOPED_TRACE(button);
        HotspotsGame g;
        ASSERT_TRUE(g.Start());
        // Long enough for round 1 to be fully under way, with its watch running, when the game is
        // paused.
        g.w.StepSeconds(3.0f);
        g.w.Press("Pause");
        g.w.Step(2);
        ASSERT_TRUE(g.w.gm()->Paused());
        // Counts the starts from here on, which separates the new game from the old one even if
        // the game never stops being active.
        int newGames = 0;
        Subscription started(GameManager::newGameEvent, [&](GameType) { ++newGames; });
        g.w.Press(button);
        g.w.Step();
        // The new game's start: the last game's round watch must not start rounds behind it.
        const bool activeAgain = g.w.RunUntil(
            [&] {
                if (!g.w.state()->GameActive)
                    g.w.In([] {
                        // The routine is counted by name, so this text has to follow the routine
                        // if that is renamed; with another name the count would prove nothing.
                        EXPECT_EQ(Mode()->RunningRoutineCount("RoundHelper"), 0);
                        EXPECT_TRUE(Mode()->hotspots.empty());
                        EXPECT_FALSE(Mode()->RoundActive());
                    });
                return g.w.state()->GameActive;
            },
            30.0f);
        ASSERT_TRUE(activeAgain);
        // A replay runs its start sequence with the game still marked active: wait for its first round.
        ASSERT_TRUE(g.w.RunUntil(
            [&] { return newGames > 0 && Mode()->RunningRoutineCount("RoundHelper") > 0; }, 30.0f));
        // Time for the second cone, so the counts below are those of a complete first round.
        g.w.StepSeconds(1.0f);
        g.w.In([] {
            EXPECT_EQ(Mode()->RoundNumber(), 1);
            // Exactly one round watch: a second would mean that the old game's is still running
            // beside the new one.
            EXPECT_EQ(Mode()->RunningRoutineCount("RoundHelper"), 1);
            EXPECT_EQ(Mode()->hotspots.size(), 1u);
            EXPECT_EQ(LiveCones(), 2);
            EXPECT_EQ(Rack()->VisibleBalls(), 6);
        });
    }
}

TEST(HotspotsGuidance, TheFourTipsHoldTheFirstGameUntilDismissedAndNeverShowAgain) {
    // Built directly instead of through HotspotsGame, which marks the tips as seen.
    GameWorld w(GameType::Hotspots);
    ASSERT_TRUE(w.ok());
    // Makes the tip dialog by hand, with just the text field the test reads.
    Tutorial* tip = w.In([] {
        GameObject* dialog = GameObject::Create("Tip");
        Tutorial* t = dialog->AddComponent<Tutorial>();
        t->bodyText = GameObject::Create("Text")->AddComponent<TextMesh>();
        return t;
    });
    // In the order they must appear: the loop waits for each in turn and dismisses it before it
    // looks for the next.
    const char* texts[] = {
        "In Hotspots, score by shooting ON or OVER a hotspot.",
        "Score each before time or balls run out!",
        "Avoid cones, they will make you lose a ball!",
        "Dunks are worth a lot, just don't miss them!",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(w.RunUntil([&] { return tip->WaitingOnAction() && tip->bodyText->text() == text; }, 10.0f));
        // A full second without input shows that the tip does not time out and that the game does
        // not begin behind it.
        w.StepSeconds(1.0f);
        EXPECT_TRUE(tip->Visible()) << "a tip waits for its continue button";
        EXPECT_FALSE(w.state()->GameActive);
        // Sends the message of the continue button straight to the dialog, then steps a frame for
        // it to take effect.
        w.In([&] { tip->SendMessage("ContinuePressed"); });
        w.Step();
    }
    EXPECT_FALSE(tip->Visible()) << "the last tip hides itself";
    ASSERT_TRUE(w.RunUntilActive(5.0f));
    w.In([] {
        // The mode's own answer and the stored setting are checked apart, since the setting is
        // what HotspotsGame writes to skip the tips.
        EXPECT_TRUE(Mode()->FinishedHotspotsTutorial());
        EXPECT_EQ(CloudPrefs::GetInt("FinishedHotspotsTutorial", 0), 1);
    });
    // The next game opens without tips.
    w.Press("RetryButtonPressed");
    // Becoming active without a continue press already shows that no tip held the game up.
    ASSERT_TRUE(w.RunUntilActive(10.0f));
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(tip->WaitingOnAction());
}

TEST(HotspotsFromTheTitle, AGameStartedByTheTitlesHotspotsEntryPlaysToItsEndAndKeepsItsScore) {
    // Made before the world and so destroyed after it, which keeps the stored settings in the
    // sandbox for as long as the world runs.
    PrefsSandbox sandbox;
    TestWorld w(ContentDir(), 3);  // a seed whose robot runs out of balls within the six minutes
    ASSERT_TRUE(OpenTitleSceneForHotspots(w, 2.5f));
    // Goes in through the title's own entry, so the launch itself is under test and no game type
    // is set here.
    w.In([] { TitleManager::i()->SendMessage("PlayHotspotsPressed"); });
    RobotFinger finger;
    auto ended = [] { return GameState::i()->CurrentState == GameState::State::EndGame; };
    bool played = false;
    // 21600 frames at 60 a second are the six minutes; the robot's finger moves once before each
    // of them.
    for (int frame = 0; frame < 60 * 360 && !w.In(ended); ++frame) {
        w.In([&] { finger.Step(); });
        w.Step();
        // Once true it stays true, because by the time the loop ends the round may no longer be
        // active.
        played = played || w.In([] { return Mode()->RoundNumber() >= 1 && Mode()->RoundActive(); });
    }
    EXPECT_TRUE(played) << "the title's game manager launched the game";
    ASSERT_TRUE(w.In(ended));
    EXPECT_EQ(GameState::i()->GameType, GameType::Hotspots);
    w.In([] {
        const auto& boards = LocalHighScoreManager::i()->LocalScoresDict();
        ASSERT_TRUE(boards.count("HOTSPOTS_SCORE"));
        EXPECT_EQ(boards.at("HOTSPOTS_SCORE").size(), 1u);
    });
}

// The chain banner celebrates a run of made shots: a Hotspots basket is worth 10 points, yet the
// robot's first baskets are no run of ten and bring no banner.
TEST(HotspotsChain, BasketsFromTheHotspotsShowNoChainBannerBeforeARunOfTenShots) {
    HotspotsGame g;
    // What held at the moment of a basket; the run and the banner change with later shots, so they
    // are noted inside the event.
    struct Made {
        int points, run;
        bool banner;
    };
    std::vector<Made> made;
    Subscription watch = g.w.In([&] {
        return Subscription(CourtManager::scoreEvent, [&](Player* p, Ball*, int points, ShotType) {
            if (p == Main()) made.push_back({points, p->shotsInARow, ChainUI::i()->visible});
        });
    });
    // Starts after the watch is subscribed, so the first basket cannot be missed.
    ASSERT_TRUE(g.Start());
    g.w.playing = true;
    // The result is not checked, because the game may end before a third basket; two baskets are
    // enough for what follows.
    g.w.RunUntil([&] { return made.size() >= 3 || g.Ended(); }, 120.0f);
    ASSERT_GE(made.size(), 2u);
    // At least 10, because a shot over more than one hotspot could be worth more.
    EXPECT_GE(made.front().points, 10) << "a basket from a hotspot";
    for (const Made& m : made) {
        SCOPED_TRACE(m.run);
        // Only baskets in a run below ten must be without a banner; one from a longer run is
        // allowed either way.
        if (m.run < 10) {
            EXPECT_FALSE(m.banner);
        }
    }
}

TEST(HotspotsLookups, AnIdNoLiveHotspotHasLogsAndFindsNone) {
    HotspotsGame g;
    ASSERT_TRUE(g.Start());
    // Round 1 has a single hotspot, and 99 is not its id.
    g.w.In([] { EXPECT_EQ(Mode()->HotspotForID(99), nullptr); });
    // Exactly one line for one lookup, so the miss is reported once and start-up has logged none
    // for this id.
    EXPECT_EQ(g.w.log().Count("Didn't find hotspot with id: 99"), 1);
}

}  // namespace
}  // namespace cs::test
