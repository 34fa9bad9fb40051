/*
 * Runs computer players on the court and checks what they decide: who chases, shoots, guards,
 * blocks or taunts, and how fast they run. The fixture builds a world, AddBot places and pairs
 * players, BallAt and Follow settle who has the ball, and Play turns the game on before the bots
 * think. Results are read from the player, agent, ball and brain while the world steps, or counted
 * from the score and miss events. Begin replaces the whole world, so bots, players and balls taken
 * before it must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "players/AnimationManager.h"
#include "players/Bot.h"
#include "players/BotHands.h"
#include "players/CharacterManager.h"
#include "players/NormalBotAI.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

/// Bots on the real court with a ball pool; the court's game is on once Play() is called.
class Bots : public ::testing::Test {
protected:
    void SetUp() override { Begin(GameType::Arcade); }
    // Also called again inside tests that loop over cases. The old world is destroyed before the
    // new one is built, so the i() lookups below find the new world's managers, and the counters
    // and subscriptions start afresh for each case.
    void Begin(GameType type, uint32_t seed = 1) {
        world.reset();
        world = std::make_unique<PlayerWorld>(seed);
        ASSERT_TRUE(world->ok());
        GameState* gs = GameState::i();
        gs->GameType = type;
        gs->SetGameActive(true);
        BallManager::i()->BuildPool({1000});
        // The pool is built and then cleared off the court, before a test places its own ball with
        // BallAt.
        BallManager::i()->DespawnBalls();
        CourtManager::i()->NewGame();
        scores = misses = 0;
        // The events are static members, not part of one court, so assigning a new Subscription
        // here replaces the one from the previous Begin; otherwise a score could be counted twice.
        score_ = Subscription(CourtManager::scoreEvent, [this](Player*, Ball*, int points, ShotType) {
            ++scores;
            lastPoints = points;
        });
        miss_ = Subscription(CourtManager::missEvent, [this](Player*, Ball*, int, ShotType) { ++misses; });
    }
    /// A computer player of the team, number num, paired with an earlier one of its team.
    Bot* AddBot(Vector3 at, int team, int num) {
        GameState* gs = GameState::i();
        Player* p = world->SpawnPlayer(at, team, gs->Players.empty());
        p->playerNum = num;
        // Team 0 gets side +1 and attacks toward increasing x, team 1 the reverse. Tests mirror
        // their positions with the same sign.
        p->courtSide = team == 0 ? 1.0f : -1.0f;
        p->computerControlled = true;
        // Links the new player both ways with each earlier one of its team. The last match wins,
        // so the pairs come out right with at most two players a team. Entries whose player is
        // gone are skipped.
        for (const Ref<Player>& r : gs->Players)
            if (Player* q = r.get(); q && q != p && q->TeamNum() == team) {
                q->teammate = p;
                p->teammate = q;
            }
        // Added after the number, side and teammate are set, so that the bot's first frame, run by
        // the Step below, already finds them.
        Bot* bot = p->gameObject()->AddComponent<Bot>();
        world->Step();
        return bot;
    }
    Ball* BallAt(Vector3 at) { return BallManager::i()->CreateBall(at, 1000); }
    /// The court's game and clock on; the given bots think.
    void Play(std::initializer_list<Bot*> thinking) {
        CourtManager::i()->SetGameOn(true);
        CourtManager::i()->SetGameClockActive(true);
        for (Bot* b : thinking) b->StartThinking();
    }
    static NormalBotAI* Brain(Bot* b) { return b->GetComponent<NormalBotAI>(); }

    std::unique_ptr<PlayerWorld> world;
    int scores = 0, misses = 0, lastPoints = 0;
    // Declared last and so destroyed first, before the counters their callbacks change and the
    // world.
    Subscription score_, miss_;
};

TEST_F(Bots, TheBotNearerToALooseBallFetchesItWhileItsTeammateLeavesItAlone) {
    // The ball at x = 16 is 6 units from this bot and about 39 from the other.
    Bot* near = AddBot({10, 0, 5}, 0, 0);
    Bot* far = AddBot({-20, 0, -10}, 0, 1);
    Ball* ball = BallAt({16, 1, 5});
    Play({near, far});
    bool farChased = false;
    for (int i = 0; i < 180 && !near->GetPlayer()->HoldsBall(); ++i) {
        world->Step();
        // Watched on every frame, because a short chase by the far bot would no longer show at the
        // end.
        farChased |= far->GetPlayerAgent()->TargetBall() == ball;
    }
    EXPECT_EQ(near->GetPlayer()->HoldingBall(), ball);
    EXPECT_FALSE(farChased);
}

TEST_F(Bots, AnOpenBotWithTheBallShootsAndTheShotGoesTheWayItWasDecided) {
    Bot* bot = AddBot({34, 0, 4}, 0, 0);
    Player* p = bot->GetPlayer();
    Ball* ball = BallAt({34, 3, 4});
    ball->Follow(p);
    Play({bot});
    for (int i = 0; i < 600 && !ball->IsShooting(); ++i) world->Step();
    ASSERT_TRUE(ball->IsShooting()) << "no shot in 10 s";
    // Read as the ball leaves the hands, then compared with the event the court raises when the
    // shot ends.
    const bool decided = ball->ShotWillScore();
    // The shot's own outcome: a rebound may be shot again afterwards.
    for (int i = 0; i < 240 && scores + misses == 0; ++i) world->Step();
    EXPECT_EQ(scores, decided ? 1 : 0);
    EXPECT_EQ(misses, decided ? 0 : 1);
}

TEST_F(Bots, AForcedShotIsReleasedJustAfterThePerfectTimeAndNeverWhileThePlayerCannotShoot) {
    // The third case passes first and then asks for a shot: no shot may start, so started keeps
    // its -1 and nothing is scored or missed.
    struct Case {
        bool willScore;
        bool passingFirst;
    } cases[] = {{true, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.willScore << c.passingFirst);
        Begin(GameType::Arcade);
        Bot* bot = AddBot({34, 0, 4}, 0, 0);
        // The teammate gives the pass in the third case somebody to go to.
        AddBot({20, 0, -8}, 0, 1);
        Player* p = bot->GetPlayer();
        Ball* ball = BallAt({34, 3, 4});
        ball->Follow(p);
        world->Step(2);
        // -1 stands for "never happened", which the checks below tell from a real time by its
        // sign.
        float started = -1.0f, released = -1.0f;
        Subscription s(Player::shootStartEvent, [&](Player*, Ball*) { started = Time::time; });
        Subscription r(Player::shootReleaseEvent, [&](Player*, Ball*) { released = Time::time; });
        if (c.passingFirst) bot->Pass();
        // Play is not called in this test: a forced shot works without the bot thinking.
        bot->ForceShot(c.willScore);
        world->StepSeconds(4.0f);
        if (c.passingFirst) {
            EXPECT_LT(started, 0.0f);
            EXPECT_EQ(scores + misses, 0);
            continue;
        }
        ASSERT_GE(released, 0.0f);
        // A release can only fall on a frame, so the time may be off by up to one frame from the
        // perfect time plus 0.02 s.
        EXPECT_NEAR(released - started, AnimationManager::i()->perfectShotTime + 0.02f, world->frameDelta);
        EXPECT_EQ(scores, c.willScore ? 1 : 0);
        EXPECT_EQ(misses, c.willScore ? 0 : 1);
        if (c.willScore) {
            EXPECT_EQ(lastPoints, 2);
        }
    }
}

TEST_F(Bots, ATrailingBotShootsAtOnceInTheLastSecondsWithOddsFromTheShotDifficulty) {
    // Half the difficulty against a roll of 0.00..0.99: a difficulty of 0 (nearly) never makes it,
    // 2 always does.
    for (float difficulty : {0.0f, 2.0f}) {
        SCOPED_TRACE(difficulty);
        Begin(GameType::Arcade);
        // A flat curve gives the same difficulty wherever the bot stands, so the position doesn't
        // affect the odds.
        AnimationManager::i()->shotDifficultyCurve = AnimationCurve::Linear(0, difficulty, 1, difficulty);
        Bot* bot = AddBot({-10, 0, 5}, 0, 0);  // its own half: no ordinary shot from here
        Ball* ball = BallAt({-10, 3, 5});
        ball->Follow(bot->GetPlayer());
        // The bot's side now trails 0 to 2 with 2.5 seconds left. Both are set before Play, so its
        // first thoughts already see them.
        CourtManager::i()->SetRightScore(2);
        CourtManager::i()->SetGameClock(2.5f);
        Play({bot});
        world->StepSeconds(0.1f);
        // After 0.1 s the shot has already started, from a place where it would otherwise not
        // shoot.
        ASSERT_TRUE(bot->GetPlayer()->IsShooting());
        world->StepSeconds(1.0f);
        ASSERT_TRUE(ball->IsShooting());
        EXPECT_EQ(ball->ShotWillScore(), difficulty > 1.0f);
    }
}

TEST_F(Bots, ADefenderBlocksAShooterOnlyPastItsAnimationPhaseAndOnlyOneAttackingTowardIncreasingX) {
    // The first case blocks. The second asks for phase 1.0, which the shot doesn't pass in time;
    // the third has the lowest phase but a shooter who attacks toward decreasing x.
    struct Case {
        int shooterTeam;
        float blockingTime;
        bool blocks;
    } cases[] = {{0, 0.0f, true}, {0, 1.0f, false}, {1, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shooter team " << c.shooterTeam << ", phase " << c.blockingTime);
        Begin(GameType::Arcade);
        // Mirrors the scene for team 1: shooter at 30 or -30, defender 3 units nearer the basket.
        const float side = c.shooterTeam == 0 ? 1.0f : -1.0f;
        Bot* shooter = AddBot({30 * side, 0, 0}, c.shooterTeam, 0);
        Bot* defender = AddBot({33 * side, 0, 0}, 1 - c.shooterTeam, 2);
        Ball* ball = BallAt({30 * side, 3, 0});
        Play({defender});
        ball->Follow(shooter->GetPlayer());  // possession: the defender now guards the shooter
        ASSERT_EQ(Brain(defender)->targetPlayer.get(), shooter->GetPlayer());
        // Set once the guard is in place and just before the shot, so this case's phase is the one
        // in force when the block is decided.
        Brain(defender)->blockingTime = c.blockingTime;
        shooter->ForceShot(false);
        bool blocked = false;
        for (int i = 0; i < 60; ++i) {
            world->Step();
            // Kept once true, since a block may begin and end within the 60 frames.
            blocked |= defender->GetPlayer()->IsBlocking();
        }
        EXPECT_EQ(blocked, c.blocks);
    }
}

TEST_F(Bots, BeforeAnyPossessionChangeADefenderStandsThenGuardsTheOpponentOfItsParity) {
    // The numbers decide the pairs: 0 and 2 are even, 1 and 3 odd, so d2 is to guard a0 and d3 is
    // to guard a1.
    Bot* a0 = AddBot({-5, 0, 0}, 0, 0);
    Bot* a1 = AddBot({-10, 0, 15}, 0, 1);
    Bot* d2 = AddBot({0, 0, 3}, 1, 2);
    Bot* d3 = AddBot({5, 0, 12}, 1, 3);
    Ball* ball = BallAt({-5, 3, 0});
    ball->Follow(a0->GetPlayer());  // no game on yet: no possession change
    Play({d2, d3});
    const Vector3 stood = d2->GetPlayer()->transform()->position();
    // A full second of thinking with the game on, yet no target, no movement and no steal, because
    // no possession change has told the defenders whom to guard.
    world->StepSeconds(1.0f);
    EXPECT_FALSE(d2->GetPlayerAgent()->HasTarget());
    EXPECT_LT((d2->GetPlayer()->transform()->position() - stood).magnitude(), 0.01f);
    EXPECT_FALSE(d2->GetPlayer()->IsStealing());

    // This is the possession change the defenders were waiting for; they have their opponents as
    // soon as it returns.
    CourtManager::i()->SetActiveTeam(0);
    EXPECT_EQ(Brain(d2)->targetPlayer.get(), a0->GetPlayer());
    EXPECT_EQ(Brain(d3)->targetPlayer.get(), a1->GetPlayer());
    world->StepSeconds(0.1f);
    // Off to the guard spot: 4 units in front of the attacker toward the basket he attacks, running.
    PlayerAgent* agent = d2->GetPlayerAgent();
    ASSERT_TRUE(agent->HasTarget());
    // The attacker stands at x = -5 and attacks toward increasing x, so the spot is -5 + 4 = -1,
    // at his own z of 0.
    EXPECT_NEAR(agent->TargetPos().x, -1.0f, 0.01f);
    EXPECT_NEAR(agent->TargetPos().z, 0.0f, 0.01f);
    EXPECT_NEAR(agent->Speed(), 1.2f * d2->GetPlayer()->BaseSpeed(), 1e-3f);
}

TEST_F(Bots, TheShotClockRaisesThePressureOnlyInTheTeamGameAndANearbyOpponentAlways) {
    // An opponent at x = 13 is 3 units away and counts as near; one at -30 is 40 away and doesn't.
    // With 1.5 s on the shot clock and nobody near, Arcade gives High but one-on-one stays Medium.
    // The last row has both reasons for pressure, but with the game off the answer is None.
    struct Case {
        GameType type;
        bool gameOn;
        float shotClock;
        float opponentAt;  ///< x of the lone opponent; the bot stands at x = 10
        NormalBotAI::Pressure expected;
    } cases[] = {
        {GameType::Arcade, true, 1.5f, -30.0f, NormalBotAI::Pressure::High},
        {GameType::ArcadeOneOnOne, true, 1.5f, -30.0f, NormalBotAI::Pressure::Medium},
        {GameType::ArcadeOneOnOne, true, 20.0f, 13.0f, NormalBotAI::Pressure::High},
        {GameType::Arcade, true, 20.0f, -30.0f, NormalBotAI::Pressure::Medium},
        {GameType::Arcade, false, 1.5f, 13.0f, NormalBotAI::Pressure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " on " << c.gameOn << " shot clock "
                                        << c.shotClock << " opponent at " << c.opponentAt);
        Begin(c.type);
        Bot* bot = AddBot({10, 0, 5}, 0, 0);
        AddBot({c.opponentAt, 0, 5}, 1, 2);
        BallAt({10, 3, 5})->Follow(bot->GetPlayer());
        Play({bot});
        // Set after Play, which always turns the game on, so the case's own value is the one that
        // stands.
        CourtManager::i()->SetGameOn(c.gameOn);
        CourtManager::i()->SetShotClock(c.shotClock);
        world->Step(3);
        EXPECT_EQ(Brain(bot)->pressureLevel, c.expected);
    }
}

TEST_F(Bots, ABotTauntsNoSoonerThanTenSecondsAndOnlyWhileATeammateHoldsTheBall) {
    for (bool mateHolds : {true, false}) {
        SCOPED_TRACE(mateHolds);
        Begin(GameType::Arcade);
        if (!mateHolds) BallManager::i()->ClearPool();  // no main ball at all
        Bot* bot = AddBot({0, 0, 0}, 0, 0);
        Bot* mate = AddBot({10, 0, 10}, 0, 1);
        if (mateHolds) BallAt({10, 3, 10})->Follow(mate->GetPlayer());
        // Stays -1 if no taunt comes within the 61 s. The check for at least 10 s then fails too,
        // so it proves both that a taunt came and that it wasn't early.
        float firstTaunt = -1.0f;
        bool holderTaunted = false;
        for (float t = 0.0f; t < 61.0f && firstTaunt < 0.0f; t += world->frameDelta) {
            world->Step();
            if (bot->GetPlayer()->playerAnimator->Taunting()) firstTaunt = t;
            // The one holding the ball must not taunt; in the other case this bot merely has no
            // ball either.
            holderTaunted |= mate->GetPlayer()->playerAnimator->Taunting();
        }
        if (mateHolds) {
            EXPECT_GE(firstTaunt, 10.0f);
        } else {
            EXPECT_LT(firstTaunt, 0.0f);
        }
        EXPECT_FALSE(holderTaunted);
    }
}

/// Hands that write down what they are asked to do.
struct NotedHands : BotHands {
    std::vector<std::string> asked;
    void Shoot(bool willScore) override { asked.push_back(willScore ? "shoot in" : "shoot out"); }
    void Dunk() override { asked.push_back("dunk"); }
    void Pass() override { asked.push_back("pass"); }
    void Steal(Player*) override { asked.push_back("steal"); }
    void Block(Player*) override { asked.push_back("block"); }
    void Taunt() override { asked.push_back("taunt"); }
};

TEST_F(Bots, ABotWithHandsHandsOverEveryActionAndItsPlayerDoesNothingByItself) {
    Bot* bot = AddBot({34, 0, 4}, 0, 0);
    AddBot({20, 0, -8}, 0, 1);
    Player* p = bot->GetPlayer();
    Ball* ball = BallAt({34, 3, 4});
    ball->Follow(p);
    world->Step(2);
    NotedHands hands;
    bot->hands = &hands;
    const float speed = p->BaseSpeed();
    // Starting to think on Hard would normally change the running speed; with hands attached it
    // must not.
    GameManager::Current()->difficulty = GameDifficulty::Hard;
    bot->StartThinking();
    bot->StopThinking();
    EXPECT_FLOAT_EQ(p->BaseSpeed(), speed) << "the player keeps its own speed";
    bot->ForceShot(false);
    bot->Pass();
    bot->ForceDunk();
    bot->Steal(nullptr);
    bot->Block(nullptr);
    bot->Taunt();
    // Long enough for a shot, pass or dunk to get under way if the bot had acted itself as well as
    // asking the hands.
    world->StepSeconds(1.5f);
    EXPECT_EQ(hands.asked, (std::vector<std::string>{"shoot out", "pass", "dunk", "steal", "block", "taunt"}));
    EXPECT_FALSE(ball->IsShooting());
    EXPECT_EQ(p->HoldingBall(), ball) << "no shot, pass or dunk of its own";
    // The hands live on this function's stack and the bot lives on in the fixture's world, so the
    // pointer is cleared before they go.
    bot->hands = nullptr;
}

TEST_F(Bots, AnAgentSteeredByHandKeepsAFreeTargetForTheHandButStillWalksALockedOne) {
    Bot* bot = AddBot({10, 0, 0}, 0, 0);
    Player* p = bot->GetPlayer();
    PlayerAgent* agent = p->GetPlayerAgent();
    agent->steeredByHand = true;
    bool arrived = false;
    // The target is 10 units off. After a second the player is still at x = 10, and the target is
    // kept.
    agent->SetTargetPos({20, 0, 0}, [&](Player*) { arrived = true; });
    world->StepSeconds(1.0f);
    EXPECT_TRUE(agent->HandSteering());
    EXPECT_NEAR(p->transform()->position().x, 10.0f, 0.01f) << "the agent does not walk it";
    // 0.4 short of the target is close enough to count as arrival: the callback runs and the
    // target is dropped.
    p->transform()->SetPosition({19.6f, 0, 0});  // the hand brings it there
    world->Step(2);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(agent->HasTarget());
    // steeredByHand is still true here; the locked control state overrides it, so the agent walks
    // the player back from 19.6.
    p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
    agent->SetTargetPos({0, 0, 0});
    world->StepSeconds(1.0f);
    EXPECT_FALSE(agent->HandSteering());
    EXPECT_LT(p->transform()->position().x, 15.0f) << "the game flow's walk still moves it";
}

TEST_F(Bots, TheRunningSpeedFollowsTheDifficultyUpToTheTopOfTheRange) {
    // In these rows the share lies above the ability by 0.3 on Hard, 0.15 on Easy and 0.225 on
    // Medium; 0.7 on Hard lands exactly on the top, 1.0.
    struct Case {
        GameDifficulty difficulty;
        float ability;
        float share;
    } cases[] = {{GameDifficulty::Hard, 0.7f, 1.0f}, {GameDifficulty::Easy, 0.5f, 0.65f},
                 {GameDifficulty::Medium, 0.5f, 0.725f}};
    Bot* bot = AddBot({0, 0, 0}, 0, 0);
    const Rangef range = CharacterManager::i()->speedRange;
    for (const Case& c : cases) {
        GameManager::Current()->difficulty = c.difficulty;
        bot->GetPlayer()->speedAbility = c.ability;
        // The speed is set when thinking starts. One bot serves all three cases, so it has to be
        // worked out from the ability each time, not from the last speed.
        bot->StartThinking();
        EXPECT_NEAR(bot->GetPlayer()->BaseSpeed(), range.Lerp(c.share), 1e-4f);
    }
}

TEST_F(Bots, InAOneOnOneGameABotStartsThinkingOnceSomebodyHasTheBall) {
    // SetUp has already begun an Arcade game; this replaces it.
    Begin(GameType::ArcadeOneOnOne);
    Bot* bot = AddBot({-30, 0, 10}, 1, 2);
    world->StepSeconds(1.0f);
    EXPECT_FALSE(bot->IsThinking());
    // Play is never called, so the bot has to start thinking by itself, and possession is what
    // sets it off.
    BallManager::i()->MainBall()->Follow(bot->GetPlayer());
    world->Step();
    EXPECT_TRUE(bot->IsThinking());
}

}  // namespace
}  // namespace cs::test
