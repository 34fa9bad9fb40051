/*
 * Checks how messages from the other side of an online match act on the player that stands for the
 * peer. The fixture sets up a two-player game with a local player and a remote one, number 2. Feed
 * sends a packet through writing, parsing and the manager's receiver, so a bad message can be
 * stopped at two points: the reader refuses the body, or the receiver drops it and logs a line.
 * The tests tell these apart by Feed's result and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/PrefsSandbox.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

class Mirroring : public ::testing::Test {
protected:
    // The match flag, the opponent's character and the game type are set before NewGame, so that
    // the game starts as an online one. The last assertion matters because a remote player equal
    // to the local one would make the later checks meaningless.
    void SetUp() override {
        world = std::make_unique<PlayerWorld>();
        ASSERT_TRUE(world->ok());
        MultiplayerGameManager* mg = FindObjectOfType<MultiplayerGameManager>();
        mg->multiplayerGame = true;
        mg->opponentSelectedCharacter = 1004;
        mm = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
        mm->matchActive = true;
        GameState::i()->GameType = GameType::ShootoutMP;
        PlayerManager::i()->NewGame();
        CourtManager::i()->SetGameOn(true);
        world->Step();
        local = GameState::i()->MainPlayer().get();
        remote = PlayerManager::i()->PlayerForNum(2);
        ASSERT_TRUE(local && remote && remote != local);
    }
    /// Writes, reads back (as the online reader does) and hands the message to its receiver;
    /// false when the reader already refuses the body.
    template <class M>
    bool Feed(std::vector<uint8_t> body, void (MultiplayerManager::*receiver)(const M&)) {
        // Parsing comes first and the receiver is called only on success, so true means the reader
        // accepted the body, not that the receiver acted on it.
        M parsed;
        if (!ReadPacket(body, parsed)) return false;
        (mm->*receiver)(parsed);
        return true;
    }
    template <class M>
    bool Feed(const M& m, void (MultiplayerManager::*receiver)(const M&)) {
        // Hands the written bytes to the overload above. Tests that need a damaged body call that
        // one themselves.
        return Feed(WritePacket(m), receiver);
    }
    // Builds a well-formed movement message. Tests spoil one thing at a time, so a refusal can be
    // traced to that one fault.
    PlayerUpdatePacket Update(int num, float time, Vector3 at) {
        PlayerUpdatePacket m;
        m.sendTime = time;
        m.playerNum = num;
        m.currentSpeed = 10.0f;
        m.position = at;
        m.rotation = Quaternion::Euler({0.0f, 90.0f, 0.0f});
        m.movementDirection = {1.0f, 0.0f, 0.0f};
        return m;
    }

    PrefsSandbox sandbox;
    std::unique_ptr<PlayerWorld> world;
    MultiplayerManager* mm = nullptr;
    Player* local = nullptr;
    Player* remote = nullptr;
};

TEST_F(Mirroring, AMovementMessageMovesOnlyThePeersPlayerAndOnlyWhenNewer) {
    // Time 5 becomes the newest update. The message stamped 4 must then leave x at 10, while the
    // one stamped 6 is accepted but has its x of 400 brought down to 50 or less.
    ASSERT_TRUE(Feed(Update(2, 5.0f, {10.0f, 0.001f, 3.0f}), &MultiplayerManager::PlayerUpdate));
    EXPECT_NEAR(remote->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(remote->LastPlayerUpdateTime(), 5.0f);
    EXPECT_FLOAT_EQ(remote->CurrentSpeed(), 10.0f);
    // An older one arrives late on the unreliable channel: ignored.
    ASSERT_TRUE(Feed(Update(2, 4.0f, {-10.0f, 0.001f, 3.0f}), &MultiplayerManager::PlayerUpdate));
    EXPECT_NEAR(remote->transform()->position().x, 10.0f, 1e-4f);
    // One outside the court is kept on it.
    ASSERT_TRUE(Feed(Update(2, 6.0f, {400.0f, 0.001f, 3.0f}), &MultiplayerManager::PlayerUpdate));
    EXPECT_LE(remote->transform()->position().x, 50.0f);
}

TEST_F(Mirroring, BadMovementMessagesAreDroppedWithOneLogLine) {
    const Vector3 before = local->transform()->position();
    PlayerUpdatePacket zeroRotation = Update(2, 7.0f, {5.0f, 0.001f, 0.0f});
    zeroRotation.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    PlayerUpdatePacket nan = Update(2, 8.0f, {5.0f, 0.001f, 0.0f});
    nan.position.x = std::nanf("");
    std::vector<uint8_t> shortBody = WritePacket(Update(2, 9.0f, {5.0f, 0.001f, 0.0f}));
    // Cutting four bytes off the end leaves a body too short for the packet, which the reader has
    // to notice.
    shortBody.resize(shortBody.size() - 4);

    EXPECT_TRUE(Feed(Update(0, 10.0f, {5.0f, 0.001f, 0.0f}), &MultiplayerManager::PlayerUpdate));  // the local player
    EXPECT_TRUE(Feed(Update(3, 11.0f, {5.0f, 0.001f, 0.0f}), &MultiplayerManager::PlayerUpdate));  // nobody
    EXPECT_TRUE(Feed(zeroRotation, &MultiplayerManager::PlayerUpdate));
    EXPECT_FALSE(Feed(nan, &MultiplayerManager::PlayerUpdate));  // the reader refuses it
    EXPECT_FALSE(Feed(shortBody, &MultiplayerManager::PlayerUpdate));
    // Three of the five messages reach the receiver and are dropped there: player 0, player 3 and
    // the zero rotation. The NaN and the short body fail in the reader, so they add no line here.
    EXPECT_EQ(world->log().CountContaining("Dropped a PLAYER_UPDATE message"), 3);
    EXPECT_EQ(local->transform()->position(), before);
    // The bad messages carried times from 7 to 11. If one had been stored, later good updates with
    // smaller times would be taken for old ones.
    EXPECT_FLOAT_EQ(remote->LastPlayerUpdateTime(), 0.0f);
}

TEST_F(Mirroring, ActionMessagesReplayOnThePeersPlayerAndUnknownNumbersAreDropped) {
    ShootJumpPacket jump;
    jump.sendTime = 1.0f;
    jump.playerNum = 2;
    jump.position = {30.0f, 0.001f, 2.0f};
    ASSERT_TRUE(Feed(jump, &MultiplayerManager::ShootBall));
    // The remote player had no ball when the jump arrived. The receiver logs this and still gives
    // him one, so the shot can be shown.
    EXPECT_TRUE(world->log().Contains("Other player not holding a ball!"));
    EXPECT_TRUE(remote->HoldsBall());
    EXPECT_TRUE(remote->IsJumpShooting());

    ShootReleasePacket release;
    release.playerNum = 2;
    release.willScore = 5;  // neither make nor miss
    ASSERT_TRUE(Feed(release, &MultiplayerManager::ShootReleaseBall));
    // The release with the value 5 is dropped, so the player is still in his jump shot and the
    // valid release after it has something to end.
    EXPECT_TRUE(remote->IsJumpShooting());
    release.willScore = 1;
    ASSERT_TRUE(Feed(release, &MultiplayerManager::ShootReleaseBall));
    EXPECT_FALSE(remote->IsJumpShooting());
    ASSERT_TRUE(Feed(release, &MultiplayerManager::ShootReleaseBall));
    EXPECT_TRUE(world->log().Contains("Uh oh, got shoot release event but the player isn't shooting!"));

    TauntPacket taunt;
    taunt.playerNum = 2;
    taunt.tauntNum = 7;
    ASSERT_TRUE(Feed(taunt, &MultiplayerManager::Taunt));
    DunkPacket dunk;
    dunk.playerNum = 2;
    dunk.dunkNum = 4242;
    ASSERT_TRUE(Feed(dunk, &MultiplayerManager::Dunk));
    StunPacket stun;
    stun.playerNum = 0;  // the local player: the peer never stuns it from here
    ASSERT_TRUE(Feed(stun, &MultiplayerManager::Stun));
    EXPECT_FALSE(local->IsStunned());
    // SHOOT_RELEASE counts one drop, from the value 5. The repeated release is logged with a
    // different text and so does not add to it.
    for (const char* type : {"TAUNT", "DUNK", "STUN", "SHOOT_RELEASE"})
        EXPECT_EQ(world->log().CountContaining(std::string("Dropped a ") + type + " message"), 1) << type;
}

}  // namespace
}  // namespace cs::test
