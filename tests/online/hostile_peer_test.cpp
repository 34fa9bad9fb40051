/*
 * Plays one running copy of the game against a peer whose messages the tests write themselves, and
 * checks that messages which are malformed, out of place, too many or from the wrong sender leave
 * the match intact. The usual path is to send a message, step some frames so the game takes it
 * from its packet queue, then read scores, players and the captured log back from the game's side.
 * The fixture puts the game in a running Shootout as the serving device; two tests build their own
 * world instead because they need the handshake or the client role. Floods are judged by queue
 * length, ball count and number of log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "modes/GameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "online/NetworkTime.h"
#include "platform/core/Time.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "support/OnlinePair.h"
#include "support/PeerWorld.h"
#include "support/RawBytes.h"

namespace cs::test {
namespace {

// One copy of the game in a Shootout against a peer the test scripts byte by byte. The game serves
// (the peer's seed is below any the game draws), so its player is number 0 and the peer's number 2.
class HostilePeer : public ::testing::Test {
public:
    // The player numbers used throughout the tests, 0 for ours and 2 for the peer's, hold only
    // while this device serves, so that is asserted here. A fatal failure in SetUp makes
    // googletest skip the test body, so no test runs with the pointers below still null.
    void SetUp() override {
        ASSERT_TRUE(game.OpenTitle());
        ASSERT_TRUE(game.PlayShootout(-1000.0f));
        side = game.side.get();
        peer = game.peer.get();
        online = side->online();
        ASSERT_TRUE(online->isServer && online->MatchActive());
    }
    void Step(int frames = 1) { game.Step(frames); }
    void Run(float seconds) { game.Run(seconds); }

    /// What a hostile message must not change on this device.
    struct Snapshot {
        int ours = 0, theirs = 0;
        Vector3 mainAt;
        float mainDunkPower = 0.0f;
        bool gameOn = false, matchActive = false, serving = false;
        int players = 0;
        // Compares the floats exactly, with no tolerance, so the slightest drift of the local
        // player counts as a change. A field added to the struct joins the comparison by itself.
        bool operator==(const Snapshot&) const = default;
    };
    // Reads everything in one visit to the game's side with no frame between the reads, so the
    // values belong to the same moment.
    Snapshot Take() {
        return side->In([&] {
            Snapshot s;
            CourtManager* court = CourtManager::i();
            Player* main = GameState::i()->MainPlayer().get();
            s.ours = court->OurScore();
            s.theirs = court->OpponentScore();
            s.mainAt = main->transform()->position();
            s.mainDunkPower = main->DunkPower();
            s.gameOn = court->GameOn();
            s.matchActive = online->MatchActive();
            s.serving = online->isServer;
            s.players = static_cast<int>(GameState::i()->Players.size());
            return s;
        });
    }
    // The log grows for the whole test and is not cleared between cases, so a check on a repeated
    // line has to compare with a count taken earlier.
    LogCapture& log() { return side->world->log(); }

    // The body is kept as raw bytes so that one table can hold both well-formed packets with
    // unfitting values and byte sequences no packet writer would produce.
    struct Case {
        const char* what;
        Bytes body;
        const char* logged;  ///< the one line it leaves
    };

    // Owns the world; the three pointers after it only borrow from it and are filled in SetUp.
    PeerWorld game;
    OnlineSide* side = nullptr;
    ScriptedPeer* peer = nullptr;
    MultiplayerManager* online = nullptr;
};

// All cases run one after another in the same match and are compared with a single snapshot taken
// before the first, so a small change that one message leaves behind also fails the cases after
// it.
TEST_F(HostilePeer, MessagesThatDoNotFitTheMatchChangeNothingHereAndEachLogsOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Vector3 o{0, 0, 0};
    const Case cases[] = {
        {"a score for the local player", WritePacket(ScorePacket{0, 10, 0}), "Dropped a SCORE message that does not fit the match"},
        {"a score for nobody", WritePacket(ScorePacket{7, 10, 0}), "Dropped a SCORE message that does not fit the match"},
        {"a score no shot is worth", WritePacket(ScorePacket{2, 5000, 0}), "Dropped a SCORE message that does not fit the match"},
        {"a score of an unknown shot type", WritePacket(ScorePacket{2, 10, 9}), "Dropped a SCORE message that does not fit the match"},
        {"the local player stunned", WritePacket(StunPacket{1.0f, 0, o, {5, 0, 5}}), "Dropped a STUN message that does not fit the match"},
        {"the local player moved", WritePacket(PlayerUpdatePacket{99.0f, 0, 3.0f, {9, 0, 9}, {0, 0, 0, 1}, o}),
         "Dropped a PLAYER_UPDATE message that does not fit the match"},
        {"the local player dunking", WritePacket(DunkPacket{1.0f, 0, o, 1000, 1}), "Dropped a DUNK message that does not fit the match"},
        {"an unknown dunk", WritePacket(DunkPacket{1.0f, 2, o, 987654, 1}), "Dropped a DUNK message that does not fit the match"},
        {"a NaN position", WritePacket(PlayerUpdatePacket{99.0f, 2, 3.0f, {nan, 0, 0}, {0, 0, 0, 1}, o}),
         "Dropped a malformed PLAYER_UPDATE message"},
        {"an infinite send time", WritePacket(ShootJumpPacket{inf, 2, o, {0, 5, 0}}), "Dropped a malformed SHOOT_JUMP message"},
        {"a huge hotspot count", Raw({15, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0}),
         "Dropped a malformed SHOOT_RELEASE message"},
        {"a truncated score", Raw({18, 0, 0, 0, 2, 0, 0, 0, 10}), "Dropped a malformed SCORE message"},
        {"a truncated type", Raw({18, 0}), "Dropped a message too short for its type"},
        {"an unknown type", Raw({26, 0, 0, 0}), "Dropped a message of unknown type 26"},
        {"a negative type", Raw({0xFF, 0xFF, 0xFF, 0xFF}), "Dropped a message of unknown type -1"},
        {"a rack spot of our own half", WritePacket(ShootingSpotPacket{1}), "Dropped a SHOOTING_SPOT message that does not fit the match"},
        {"a spot off the court", WritePacket(ShootingSpotPacket{600}), "Dropped a SHOOTING_SPOT message that does not fit the match"},
        {"an end type that does not exist", WritePacket(GameEndPacket{99}), "Dropped a GAME_END message that does not fit the match"},
        {"a taunt that does not exist", WritePacket(TauntPacket{1.0f, 2, 40}), "Dropped a TAUNT message that does not fit the match"},
        {"a dunk's outcome while the opponent is not dunking", WritePacket(DunkReleasePacket{1.0f, 2, 1}),
         "Uh oh, got shoot release event but the player isn't dunking!"},
        // The turn modes' messages reach their managers, which refuse them outside their own games.
        {"a Hotspots round in a Shootout", WritePacket(StartRoundPacket{{{1, 0, 1}}, {{2, 0, 2}}}),
         "Dropped a START_ROUND message that does not fit the game"},
        {"a Hotspots round's end in a Shootout", WritePacket(EndRoundPacket{}), "Dropped an END_ROUND message outside a Hotspots game"},
        {"an Around the World turn in a Shootout", WritePacket(StartTurnPacket{{0, 1, 2}}),
         "Dropped a START_TURN message that does not fit the game"},
        {"an Around the World turn's end in a Shootout", WritePacket(EndTurnPacket{}),
         "Dropped an END_TURN message outside an Around the World game"},
        // The handshake is over: counted, a seed above any the game draws would make this device the client.
        {"a second ready", WritePacket(OpponentReadyPacket{5000.0f, "Mallory", 1001, 1001, 1001}),
         "Dropped an OPPONENT_READY message outside the handshake"},
        {"a second ready's answer", WritePacket(OpponentReadyAckPacket{"Mallory", 1001, 1001, 1001}),
         "Dropped an OPPONENT_READY_ACK message outside the handshake"},
        {"a new start time", WritePacket(MatchStartTimePacket{1.0f}), "Dropped a MATCH_START_TIME message outside the handshake"},
    };
    Run(0.5f);
    // The lead also gives the last check its meaning: at 0-0 a finished match would be a draw, so
    // a win at the end shows that the scores and the serving role came through all the messages.
    side->In([] { CourtManager::i()->SetLeftScore(300); });  // the serving device's player leads 300-0
    const Snapshot before = Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share a line, so each expects one more than it found. The fourth SCORE
        // case, for example, finds three such lines already there and must leave the fourth.
        const int already = log().Count(c.logged);
        peer->SendRaw(c.body);
        Step(2);
        EXPECT_EQ(log().Count(c.logged), already + 1);
        EXPECT_EQ(Take(), before);
    }
    // A second answer here would mean that the late OPPONENT_READY was taken as a new handshake,
    // although it left its line in the log.
    EXPECT_EQ(peer->Received<OpponentReadyAckPacket>().size(), 1u);  // answered once, in the handshake
    side->In([&] { online->EndMatch(EndGameType::FinishedShootout, nullptr); });
    EXPECT_EQ(online->winType, WinType::Win);
}

// Five kinds of message that carry a position are each sent with three positions far outside the
// court, 15 in all. The peer's player may be moved by them, but has to end up within the bounds
// every time.
TEST_F(HostilePeer, APeersPositionsAreKeptInTheCourtsPlayableSpaceAndItsHeldBallWithThem) {
    const Vector3 o{0, 0, 0};
    // Holds a function from position to message, so that each kind can be built anew for each of
    // the outside positions.
    struct Place {
        const char* what;
        std::function<Bytes(const Vector3&)> message;
    };
    const Place places[] = {
        {"STUN", [&](const Vector3& at) { return WritePacket(StunPacket{1.0f, 2, at, at}); }},
        {"PLAYER_UPDATE", [&](const Vector3& at) { return WritePacket(PlayerUpdatePacket{99.0f, 2, 3.0f, at, {0, 0, 0, 1}, o}); }},
        {"SHOOT_JUMP", [&](const Vector3& at) { return WritePacket(ShootJumpPacket{1.0f, 2, at, {0, 5, 0}}); }},
        {"DUNK", [&](const Vector3& at) { return WritePacket(DunkPacket{1.0f, 2, at, 1000, 1}); }},
        {"GRAB_BALL", [&](const Vector3& at) { return WritePacket(GrabBallPacket{1.0f, 2, at, 3}); }},
    };
    // One place far above, one far below, and one far out along both x and z with opposite signs,
    // so that both the upper and the lower limits are put to use.
    const Vector3 outside[] = {{0, 1e38f, 0}, {0, -1e38f, 0}, {1e38f, 30.0f, -1e38f}};
    const Snapshot before = Take();
    for (const Place& p : places) {
        for (const Vector3& at : outside) {
            SCOPED_TRACE(std::string(p.what) + " at y " + std::to_string(at.y));
            peer->SendRaw(p.message(at));
            Step(2);
            side->In([&] {
                Player* them = online->RemotePlayer(2);
                // A failed ASSERT returns from this lambda only, not from the test. It still keeps
                // the null pointer from being used below, and the loop then goes on with the next
                // position.
                ASSERT_NE(them, nullptr);
                // The second component holds the depth, which is why size.y is compared with q.z
                // further down. The court is centred on the origin, so each limit is half the full
                // size.
                const Vector2 size{Court::current()->width, Court::current()->depth};
                std::vector<Vector3> points{them->transform()->position()};
                // Some of the messages leave the peer's player with a ball and some may not, so
                // the ball is checked only when there is one.
                if (Ball* b = them->HoldingBall()) points.push_back(b->transform()->position());
                for (const Vector3& q : points) {
                    EXPECT_LE(std::abs(q.x), size.x * 0.5f);
                    EXPECT_LE(std::abs(q.z), size.y * 0.5f);
                    EXPECT_GE(q.y, -1.0f);  // a ball in the hands hangs below the player's feet at most a little
                    EXPECT_LE(q.y, Court::kPlayableHeight + 12.0f);  // a jump from the highest place, the ball overhead
                }
            });
        }
    }
    const Snapshot after = Take();
    EXPECT_EQ(after.mainAt, before.mainAt);  // nothing of it reached the local player
    EXPECT_EQ(after.ours, before.ours);
}

// The limit is on handling, not on receiving: all the messages enter the queue at once and leave
// it in the order they were sent, 100 on each frame.
TEST_F(HostilePeer, TenThousandMessagesInOneFrameAreHandledAHundredAFrame) {
    for (int i = 0; i < 10000; ++i) peer->Send(StealPacket{});
    peer->Send(ScorePacket{2, 10, 0});  // behind all of them: it scores on the 101st frame
    Step();
    // The first frame takes 100 of the 10001 messages and leaves 9901.
    EXPECT_EQ(online->packetQueue.size(), 10001u - 100u);
    // After 100 frames in total the 10000 steals are gone and the score is alone in the queue,
    // still uncounted. One frame more has to bring the 10 points.
    Step(99);
    EXPECT_EQ(online->packetQueue.size(), 1u);
    EXPECT_EQ(side->In([] { return CourtManager::i()->OpponentScore(); }), 0);
    Step();
    EXPECT_TRUE(online->packetQueue.empty());
    EXPECT_EQ(side->In([] { return CourtManager::i()->OpponentScore(); }), 10);
}

TEST_F(HostilePeer, AFloodOfMessagesLogsEachKindOfLineAFewTimesASecondWithACountOfTheRest) {
    const size_t before = log().lines().size();
    // Every fifth round adds a truncated score, so 7500 shots and 1500 scores make 9000 messages,
    // which take 90 frames.
    for (int i = 0; i < 7500; ++i) {
        peer->Send(ShootJumpPacket{1.0f, 2, {0, 0, 0}, {0, 5, 0}});
        if (i % 5 == 4) peer->SendRaw(Raw({18, 0, 0, 0, 2, 0, 0, 0, 10}));  // a truncated SCORE
    }
    Run(2.0f);  // 100 a frame: all of them are handled in 1.5 s
    EXPECT_TRUE(online->packetQueue.empty());
    // The allowed rate differs by kind of line, so each carries its own number for the bound
    // below.
    struct Kind {
        const char* line;
        int perSecond;
    };
    for (const Kind& k : {Kind{"No available AudioClip objects!", 1}, Kind{"Dropped a malformed SCORE message", 10}}) {
        SCOPED_TRACE(k.line);
        EXPECT_GE(log().CountContaining(k.line), 1);
        // The run lasts two seconds, so the bound is twice the nominal rate: at most 4 lines of
        // the first kind and 40 of the second, out of thousands of messages.
        EXPECT_LE(log().CountContaining(k.line), 4 * k.perSecond);
        EXPECT_GE(log().CountContaining(std::string(k.line) + " (and "), 1) << "a later line counts what was left out";
    }
    // Bounds the whole log as well, so that a kind of line not named above cannot grow with the
    // number of messages either.
    EXPECT_LT(log().lines().size() - before, 120u);
}

TEST_F(HostilePeer, AFloodOfAnyMessageThatLeavesALineLogsAFewLinesASecondWithACountOfTheRest) {
    // The send function stands for one round and may send more than one message, so count is a
    // number of rounds. The default 2000 single messages take 20 frames, well inside the run that
    // follows.
    struct Flood {
        const char* line;
        std::function<void()> send;
        int count = 2000;
    };
    const Flood floods[] = {
        {"Other player wants rematch", [&] { peer->Send(OpponentWantsRematchPacket{}); }},
        {"Got and Sent NTTimeRequest", [&] { peer->Send(TimeRequestPacket{0, 1.0f}); }},
        {"Dropped a START_TURN message", [&] { peer->Send(StartTurnPacket{{9}}); }},
        {"Dropped a START_ROUND message", [&] { peer->Send(StartRoundPacket{}); }},
        {"Could not create text", [&] { peer->Send(ScorePacket{2, 10, 0}); }},
        {"Other player already has all the balls he can play!",
         [&] {
             // A round here is two messages, so 150 rounds make 300 and are handled in three
             // frames.
             peer->Send(ShootJumpPacket{1.0f, 2, {0, 0, 0}, {0, 5, 0}});
             peer->Send(StunPacket{1.0f, 2, {0, 0, 0}, {1, 0, 0}});  // drops the ball it was given
         },
         150},
    };
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.line);
        const size_t before = log().lines().size();
        // All floods share one match and one log, so lines left by an earlier flood are subtracted
        // before the bounds are applied.
        const int seen = log().CountContaining(f.line);
        for (int i = 0; i < f.count; ++i) f.send();
        Run(2.0f);
        EXPECT_TRUE(online->packetQueue.empty());
        EXPECT_GE(log().CountContaining(f.line) - seen, 1);
        EXPECT_LE(log().CountContaining(f.line) - seen, 40);
        EXPECT_LT(log().lines().size() - before, 120u);
    }
}

// Each stun knocks loose the ball the shot before it was given: the peer's balls in play stay bounded,
// the pool is never drained, and the game plays on.
TEST_F(HostilePeer, AFloodOfShotsAndStunsKeepsThePeersBallsBoundedAndTheGameOn) {
    const auto inPlay = [&] { return side->In([] { return FindObjectsOfType<Ball>().size(); }); };
    // Balls that were in play before the flood are not the peer's doing, so the limit is applied
    // on top of this number.
    const size_t before = inPlay();
    for (int i = 0; i < 2000; ++i) {
        peer->Send(ShootJumpPacket{1.0f, 2, {0, 0, 0}, {0, 5, 0}});
        peer->Send(StunPacket{1.0f, 2, {0, 0, 0}, {1, 0, 0}});
        // Each 100 rounds queue 200 messages, but the one frame run here handles only 100. After
        // the loop 2000 of the 4000 are still waiting, and the run below needs 20 frames to clear
        // them.
        if (i % 100 == 99) {
            Step();
            EXPECT_LE(inPlay(), before + MultiplayerManager::kMaxPeerBalls);
        }
    }
    Run(1.0f);
    EXPECT_TRUE(online->packetQueue.empty());
    EXPECT_LE(inPlay(), before + MultiplayerManager::kMaxPeerBalls);
    EXPECT_EQ(log().CountContaining("Couldn't find ball to spawn!"), 0) << "the pool kept balls for everyone";
    EXPECT_TRUE(side->In([] { return CourtManager::i()->GameOn(); }));

    // The peer's next shot, once his player is back on his feet, is given a ball and its basket counts.
    Run(3.0f);
    peer->Send(ShootJumpPacket{1.0f, 2, {0, 0, 0}, {0, 5, 0}});
    Step(2);
    side->In([&] {
        Player* them = online->RemotePlayer(2);
        ASSERT_NE(them, nullptr);
        EXPECT_TRUE(them->IsJumpShooting());
        EXPECT_TRUE(them->HoldsBall());
    });
    // The expected total is exactly 10, so this also shows that none of the 2000 shots in the
    // flood scored by itself: the peer's points come from the SCORE message.
    peer->Send(ScorePacket{2, 10, 0});
    Step(2);
    EXPECT_EQ(side->In([] { return CourtManager::i()->OpponentScore(); }), 10);
}

// The buzzer ends the match for the player who leads, whatever the peer's player was doing: a jump
// shot a stun cut short is over, and shots begun one after another hold the end back a few seconds
// at most. The peer says it has finished as soon as its own clock runs out.
class HostilePeerAtTheBuzzer : public HostilePeer {
public:
    /// shotEvery 0: one shot, stunned at once; else a new shot that often. endWithin: game seconds
    /// from the buzzer to "Game Over".
    void ExpectTheEndWithin(float shotEvery, float endWithin) {
        // The lead makes the winner certain beforehand, so a wrong result can only come from how
        // the end was reached. One second on the clock leaves time for the first shot to begin
        // before the buzzer.
        side->In([] {
            CourtManager::i()->SetLeftScore(300);  // the serving device's player leads 300-0
            CourtManager::i()->SetGameClock(1.0f);
        });
        const auto shoot = [&] {
            peer->Send(ShootJumpPacket{1.0f, 2, {0, 0, 0}, {0, 5, 0}});
            if (shotEvery == 0.0f) peer->Send(StunPacket{1.0f, 2, {0, 0, 0}, {1, 0, 0}});
        };
        // Begun before the clock runs out, so that a play of the peer's player has started by the
        // time the buzzer comes.
        shoot();
        const auto now = [&] { return side->In([] { return static_cast<float>(Time::time); }); };
        ASSERT_TRUE(game.RunUntil([&] { return side->In([] { return CourtManager::i()->GameClock() <= 0.0f; }); }, 3.0f));
        // With the peer's own end already delivered, what can still delay the result is the state
        // of its player, which is what is being measured.
        peer->Send(GameEndPacket{static_cast<int>(EndGameType::FinishedShootout)});
        const float buzzer = now();
        float next = buzzer;
        // The condition also sends the shots, so they keep coming while the game waits. The first
        // one goes out at once, since next starts at the buzzer. The extra second of running lets
        // a late end still be seen and measured below, instead of being reported as one that never
        // came.
        const bool over = game.RunUntil([&] {
            if (shotEvery > 0.0f && now() >= next) {
                shoot();
                next = now() + shotEvery;
            }
            return log().Contains("Game Over FinishedShootout");
        }, endWithin + 1.0f);
        ASSERT_TRUE(over) << "the end is still waiting on the peer's player";
        EXPECT_LE(now() - buzzer, endWithin);
        EXPECT_EQ(online->winType, WinType::Win);
        EXPECT_EQ(side->In([] { return CourtManager::i()->OurScore(); }), 300);
        EXPECT_LE(side->In([] { return AudioManager::i()->EmergencyPlayerCount(); }), AudioManager::kMaxEmergencyPlayers);
    }
};

TEST_F(HostilePeerAtTheBuzzer, AJumpShotCutShortByAStunIsOver) { ExpectTheEndWithin(0.0f, 1.0f); }

TEST_F(HostilePeerAtTheBuzzer, ShotsBegunOneAfterAnotherHoldTheEndBackAFewSecondsAtMost) {
    // With a new shot every half second there is nearly always a play under way, so the end can
    // come only because the game stops waiting at its limit.
    ExpectTheEndWithin(0.5f, GameManager::kPlayUnderWayLimit + 1.0f);
}

TEST(HostileHandshake, AFloodOfClockRepliesToNoExchangeLogsAFewLinesASecond) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    ASSERT_TRUE(game.Handshake(1.0e9f));  // the peer serves: the game asks it for the time
    // The role matters: a serving game answers a TIME_REQUEST, as the flood of them above shows,
    // while a client takes it as the reply to a question of its own. The number 99 belongs to no
    // question it has asked.
    ASSERT_FALSE(game.side->online()->isServer);
    LogCapture& log = game.side->world->log();
    for (int i = 0; i < 2000; ++i) game.peer->Send(TimeRequestPacket{99, 1.0f});
    game.Run(2.0f);
    EXPECT_GE(log.CountContaining("Dropped a TIME_REQUEST reply to no exchange waiting for one"), 1);
    EXPECT_LE(log.CountContaining("Dropped a TIME_REQUEST reply to no exchange waiting for one"), 40);
}

TEST_F(HostilePeer, OnlyTheRoomsOpponentIsHeardAndBodiesOver4KBAreRefused) {
    Rooms* rooms = side->In([] { return &Services::Get().rooms(); });
    const Bytes score = WritePacket(ScorePacket{2, 10, 0});
    side->In([&] {
        // Raising the event directly lets the test choose the sender and the size. These bytes are
        // a valid score, so the sender is the only thing wrong with them.
        rooms->messageReceivedEvent.Raise("someone-else", std::span<const uint8_t>(score));
        Bytes huge = score;
        // One byte more than 4096, with a valid score at the front and the right sender, so that
        // the size alone decides.
        huge.resize(4097, 0);
        rooms->messageReceivedEvent.Raise(rooms->otherParticipantId(), std::span<const uint8_t>(huge));
    });
    // No frame has run since the two messages, so an empty queue means they were refused on
    // arrival and not handled later.
    EXPECT_TRUE(online->packetQueue.empty());
    EXPECT_EQ(log().Count("Dropped a message from someone-else, who is not the opponent in this room"), 1);
    EXPECT_EQ(log().Count("Dropped a message of 4097 bytes, over the limit"), 1);
    // The same bytes from the real opponent do count, which shows that the refusals above were not
    // about the content.
    peer->SendRaw(score);
    Step(2);
    EXPECT_EQ(side->In([] { return CourtManager::i()->OpponentScore(); }), 10);
}

TEST(HostileHandshake, TheHandshakeKeepsANameAsShortPlainTextAndAnUnknownBallAsTheDefault) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    ASSERT_TRUE(game.Handshake(-1000.0f));  // the start is not agreed yet: the handshake is still on
    MultiplayerManager* online = game.side->online();
    // The escape character and the line break each become one space, so the first nine characters
    // turn into " [31mEve " with their number unchanged. With the 300 letters added the name has
    // 309 characters and is cut to the limit.
    std::string name = "\x1B[31mEve\n";
    name += std::string(300, 'x');
    game.peer->Send(OpponentReadyPacket{-1000.0f, name, 1000, 1000, 424242});
    game.Step(2);
    EXPECT_EQ(online->opponentName.size(), MultiplayerManager::kMaxNameLength);
    EXPECT_EQ(online->opponentName.substr(0, 9), " [31mEve ");
    EXPECT_EQ(game.side->In([] { return MultiplayerGameManager::i()->opponentSelectedBall; }), 1000);
    // Until the start is agreed, a further ready message is accepted and replaces both the name
    // and the ball. The accented letter must survive: cleaning a name removes control characters,
    // not everything beyond plain ASCII.
    game.peer->Send(OpponentReadyPacket{-1000.0f, "Zoë", 1000, 1000, 1001});
    game.Step(2);
    EXPECT_EQ(online->opponentName, "Zoë");
    Bytes cut = WritePacket(OpponentReadyAckPacket{"Trudy", 1001, 1001, 1001});
    cut.resize(cut.size() - 2);  // the name arrived, the ids did not: nothing of it is kept
    game.peer->SendRaw(cut);
    game.Step(2);
    EXPECT_EQ(online->opponentName, "Zoë");
    EXPECT_EQ(game.side->world->log().Count("Dropped a malformed OPPONENT_READY_ACK message"), 1);
    EXPECT_EQ(game.side->In([] { return MultiplayerGameManager::i()->opponentSelectedBall; }), 1001);
}

TEST_F(HostilePeer, AfterTheOpponentLeavesNothingMoreIsHeard) {
    peer->Send(DisconnectPacket{});
    Step(2);
    EXPECT_FALSE(online->connected);
    // Both messages come after the first disconnect. The score must not count, and the second
    // disconnect must not report the departure again.
    peer->Send(ScorePacket{2, 10, 0});
    peer->Send(DisconnectPacket{});
    Step(3);
    EXPECT_EQ(log().Count("opponent disconnected"), 1);
    EXPECT_EQ(side->In([] { return CourtManager::i()->OpponentScore(); }), 0);
}

TEST_F(HostilePeer, PausingTheApplicationDuringAMatchLeavesItSoThePeerLearnsOfIt) {
    // Leaving is done by the pause itself, and the frames after it give the DISCONNECT message
    // time to reach the peer.
    side->In([] { Engine::Current().SendApplicationPause(true); });
    Step(2);
    EXPECT_EQ(peer->Received<DisconnectPacket>().size(), 1u);
    EXPECT_FALSE(online->MatchActive());
    EXPECT_EQ(log().Count("leaving match"), 1);
    side->In([] { Engine::Current().SendApplicationPause(false); });
    Step(2);
    EXPECT_EQ(peer->Received<DisconnectPacket>().size(), 1u);  // not again when it comes back
}

TEST_F(HostilePeer, EndMatchDecidesFromTheScoresOnlyForFinishedGamesAndOnlyOnce) {
    struct Case {
        EndGameType end;
        int ours, theirs;
        WinType before, after;
    };
    // In each row the result set beforehand differs from what the scores alone would give. For
    // finished games it must therefore change, and for the others it must stay: a connection lost
    // at 50-0 remains a draw instead of becoming a win.
    const Case cases[] = {
        {EndGameType::FinishedShootout, 12, 12, WinType::Win, WinType::Draw},
        {EndGameType::FinishedShootout, 10, 12, WinType::Win, WinType::Lose},
        {EndGameType::FinishedShootout, 12, 10, WinType::Lose, WinType::Win},
        {EndGameType::FinishedHotspots, 0, 30, WinType::Draw, WinType::Lose},
        {EndGameType::OpponentQuit, 50, 0, WinType::Lose, WinType::Lose},
        {EndGameType::ConnectionLost, 50, 0, WinType::Draw, WinType::Draw},
        {EndGameType::Quit, 0, 50, WinType::Win, WinType::Win},
        {EndGameType::Reset, 0, 50, WinType::Win, WinType::Win},
    };
    side->In([&] {
        CourtManager* court = CourtManager::i();
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.end));
            court->SetLeftScore(c.ours);  // the serving device's player is team 0
            court->SetRightScore(c.theirs);
            // EndMatch closes the match, so each row has to open it again by hand before its call.
            online->winType = c.before;
            online->matchActive = true;
            online->rematchReady = true;
            online->EndMatch(c.end, nullptr);
            EXPECT_EQ(online->winType, c.after);
            EXPECT_FALSE(online->matchActive || online->rematchReady);
            // The old result is put back so that a second decision would show: at 12-12 a repeated
            // call would turn the win into a draw, but with no match active it has to stay a win.
            online->winType = c.before;
            online->EndMatch(EndGameType::FinishedShootout, nullptr);  // no match active: nothing
            EXPECT_EQ(online->winType, c.before);
        }
    });
}

}  // namespace
}  // namespace cs::test
