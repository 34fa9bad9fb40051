#pragma once
// The online match manager: matchmaking through the platform's rooms, the handshake with the peer,
// the agreed start, rematches and leaving, and the queue of received messages handed to their
// receivers on the main thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "online/OnlineMessages.h"
#include "online/PacketQueue.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace cs {

class Ball;
class Player;

/// Result of the last online match.
enum class WinType : int { Win = 0, Lose = 1, Draw = 2 };

/// Why the peer is gone.
enum class DisconnectReason : int { OpponentLeft = 0, Timeout = 1 };

class MultiplayerManager : public SingletonScript<MultiplayerManager> {
    CS_COMPONENT(MultiplayerManager, SingletonScript<MultiplayerManager>)
public:
    /// At most this many received messages are handled in one frame.
    static constexpr int kMessagesPerFrame = 100;
    /// Longest opponent name kept from the handshake, in characters.
    static constexpr size_t kMaxNameLength = 24;
    /// Balls made for the peer's player (a shot or dunk with none in hand) in play at once at most:
    /// the one in his hands and two shots still in the air.
    static constexpr size_t kMaxPeerBalls = 3;

    static inline Event<> playerWantsRematchEvent;
    static inline Event<> opponentWantsRematchEvent;
    static inline Event<> opponentDisconnectedEvent;
    /// Matchmaking has started (the connecting banner shows its search text).
    static inline Event<> connectingEvent;
    /// The online manager was reset: matchmaking, match set-up, rematch and leave.
    static inline Event<> leaveEvent;

    /// Messages are handled only while true.
    bool connected = false;
    /// This device serves the online match.
    bool isServer = true;
    /// The peer's display name from the handshake (plain text, at most kMaxNameLength characters).
    std::string opponentName = "Opponent_Name51";
    /// The peer's OPPONENT_READY has arrived.
    bool opponentConnected = false;
    /// The peer's OPPONENT_READY_ACK has arrived.
    bool opponentReady = false;
    /// Drawn at every Reset; the larger seed serves.
    float handshakeSeed = 0.0f;
    /// The seed of the handshake's first OPPONENT_READY: it decides the serving side once for the match
    /// (a later ready with another seed is dropped).
    std::optional<float> opponentSeed;
    /// The peer's MATCH_START_TIME has arrived.
    bool opponentMatchReady = false;
    /// The start time the server proposed (shared clock); -1 for none.
    float matchStartTime = -1.0f;
    /// A match is being played.
    bool matchActive = false;
    /// This device asked for a rematch and waits for the peer.
    bool rematchReady = false;
    /// The peer asked for a rematch.
    bool opponentWantsRematch = false;
    /// The title scene is being reloaded for a match.
    bool settingUpScene = false;
    /// The peer's Shootout has ended and all its baskets have been sent.
    bool peerFinished = false;
    /// Our Shootout's end went to the peer (SendFinished): no basket of ours counts after it.
    bool finishedSent = false;
    /// The peer's READY and its ACK count from a new match's reset until the start is agreed; a
    /// rematch keeps the sides of its match, so it does not open it again.
    bool handshakeOn = false;
    /// Received bodies waiting to be handled, with the time each arrived.
    PacketQueue packetQueue;
    /// The server's player, the client's player and the remote player of the current online game.
    Ref<Player> serverPlayer, clientPlayer, opponentPlayer;

    bool MatchActive() const { return matchActive; }
    /// Tells the peer our Shootout has ended (after our last SCORE, on the same ordered channel).
    void SendFinished();
    /// True while the match waits for the peer's end, so the peer's last baskets still count here.
    bool WaitingForPeerFinish() const { return matchActive && connected && !peerFinished; }
    /// The match start has been agreed.
    bool matchReady = false;
    bool MatchReady() const { return matchReady; }
    /// The result of the last online match, set only by EndMatch.
    WinType winType = WinType::Draw;
    /// The local player's display name from the game service, or empty.
    std::string Alias() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Starts matchmaking for a game of that type (signs in first when nobody is).
    void ShowMatchmaker(GameType gameType);
    /// Shows the connecting banner.
    void ManualConnect();
    /// Starts agreeing the match start with the peer.
    void BeginMatch();
    /// Records the result of the active match and ends it.
    void EndMatch(EndGameType endReason, Player* winner);
    /// Tells the peer, leaves the room and resets.
    void LeaveMatch();
    /// Asks the peer to play again and waits for its request.
    void Rematch();
    bool WaitingForRematch() const { return rematchReady && !opponentWantsRematch; }
    /// The peer is gone: ends a running game and tells the player.
    void OpponentDisconnect(DisconnectReason reason);
    /// Clears the match state for a new match (a new seed; messages are handled again).
    void Reset();
    /// Handles one received body that arrived at arrivedAt (real seconds since start-up), or now.
    void ReceivePacket(std::span<const uint8_t> body, double arrivedAt);
    void ReceivePacket(std::span<const uint8_t> body);
    /// Handles the queued bodies, at most kMessagesPerFrame of them.
    void HandleQueuedPackets();

    // Receivers of the handshake and match messages.
    void OpponentReadyMessage(const OpponentReadyPacket& message);
    void OpponentReadyAckMessage(const OpponentReadyAckPacket& message);
    /// MATCH_START_TIME: the server's proposal (client) or the client's answer (server).
    void MatchStartTime(ByteStream& body);
    void OpponentWantsRematch();
    void ShootingSpot(const ShootingSpotPacket& message);
    void GameEnd(const GameEndPacket& message);

    /// SCORE from the peer: credits the remote side's player with the basket (no ball). A message naming
    /// the local player, an unknown player or shot type, or points no shot is worth is dropped with a log line.
    void Score(const ScorePacket& message);

    /// GRAB_BALL from the peer: while the court game is on, puts the remote side's player at the sent
    /// spot (kept on the court) and lets the named rack hand him a ball. Messages naming the local player,
    /// an unknown player or rack, or carrying non-finite numbers are dropped with a log line.
    void GrabBall(const GrabBallPacket& message);

    // Receivers of the players' messages: each acts only on a player of the peer's side and drops a
    // message that does not fit with one log line.
    /// PLAYER_UPDATE: while the court game is on, a newer pose and speed for the peer's player.
    void PlayerUpdate(const PlayerUpdatePacket& message);
    /// SHOOT_JUMP: puts the player at the position (with a ball of the peer's pick when it holds none) and jumps.
    void ShootBall(const ShootJumpPacket& message);
    /// SHOOT_RELEASE: releases an armed jump shot with the peer's decision.
    void ShootReleaseBall(const ShootReleasePacket& message);
    /// DUNK: a full bar, then the dunk of that catalogue number when the player can dunk here.
    void Dunk(const DunkPacket& message);
    /// DUNK_RELEASE: the peer's dunk bar decided the dunk in flight.
    void DunkRelease(const DunkReleasePacket& message);
    /// STUN: puts the player at the position and stuns it from the other.
    void Stun(const StunPacket& message);
    /// TAUNT: taunt 1 to 3 with its voice.
    void Taunt(const TauntPacket& message);
    /// PASS: a pass to the teammate.
    void PassBall(const PassPacket& message);

    /// The player of the game with that number who is played by the peer, or null (never the local player).
    Player* RemotePlayer(int playerNum) const;

    /// Sends one body to the peer (reliable or unreliable); nothing is queued or retried.
    static void SendPacket(std::span<const uint8_t> bytes, bool reliable);
    /// Writes the message into the kept send buffer and sends it with its delivery (only
    /// PLAYER_UPDATE goes unreliable).
    template <class M>
    static void SendPacket(const M& message) {
        ByteStream& out = SendBuffer();
        WritePacket(message, out);
        SendPacket(out.View(), IsReliable<M>());
    }

private:
    void Subscribe();
    void MessageReceived(const std::string& sender, std::span<const uint8_t> body);
    void Dispatch(PacketType type, ByteStream& body, double arrivedAt);
    /// The one writer every message is written with (the room copies what it sends).
    static ByteStream& SendBuffer();
    void SendReady();
    void SendReadyAck();
    void SendGameStart(GameType gt);
    Routine SetupMatch();
    Routine WaitForMatchConnect(GameType gt);
    Routine BeginMatchHelper();
    Routine WaitForRematch();
    /// A ball of the peer's pick in the remote player's hands, or null when he has all he may have.
    Ball* GiveRemotePlayerBall(Player* p);

    std::vector<Subscription> subscriptions_;
    /// The body being handled and its reader, kept for the next ones.
    QueuedPacket handling_;
    ByteStream reader_;
    /// The last message read of each layout: a message with a list or a text reads into memory it
    /// already has (the spots of a SHOOT_RELEASE have room for a ball's before play).
    std::tuple<OpponentReadyPacket, OpponentReadyAckPacket, MatchStartTimePacket, TimeRequestPacket, PlayerUpdatePacket,
               StartRoundPacket, EndRoundPacket, StartTurnPacket, EndTurnPacket, ShootingSpotPacket, GrabBallPacket,
               ShootJumpPacket, ShootReleasePacket, DunkPacket, DunkReleasePacket, ScorePacket, StunPacket, TauntPacket,
               PassPacket, GameEndPacket>
        received_;
    /// The balls made for the peer's player that are still in play, oldest first.
    std::vector<Ref<Ball>> peerBalls_;
};

}  // namespace cs
