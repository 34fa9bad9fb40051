#pragma once
// The online match manager. For now it only owns the send path: SendPacket has no room to send to
// and drops every body.
#include <cstdint>
#include <span>
#include <string>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "modes/GameType.h"
#include "online/OnlineMessages.h"

namespace cs {

class Player;

/// Result of the last online match.
enum class WinType : int { Win = 0, Lose = 1, Draw = 2 };

class MultiplayerManager : public SingletonScript<MultiplayerManager> {
    CS_COMPONENT(MultiplayerManager, SingletonScript<MultiplayerManager>)
public:
    /// Matchmaking has started (the connecting banner shows its search text).
    static inline Event<> connectingEvent;
    /// The online manager was reset: matchmaking, match set-up, rematch and leave.
    static inline Event<> leaveEvent;

    /// Messages are handled only while true.
    bool connected = false;
    /// This device serves the online match.
    bool isServer = true;
    /// The peer's display name from the handshake.
    std::string opponentName = "Opponent_Name51";
    /// A match is being played.
    bool matchActive = false;
    /// The server's player, the client's player and the remote player of the current online game.
    Ref<Player> serverPlayer, clientPlayer, opponentPlayer;

    bool MatchActive() const { return matchActive; }
    /// Leaves the match. So far only the connection is marked gone (no room exists yet).
    void LeaveMatch() { connected = false; }
    /// The match start has been agreed.
    bool matchReady = false;
    bool MatchReady() const { return matchReady; }
    /// The result of the last online match, set only by EndMatch.
    WinType winType = WinType::Draw;
    /// The local player's display name, or empty.
    std::string Alias;
    /// Starts agreeing the match start with the peer. No room yet: nothing is agreed.
    void BeginMatch() {}
    /// Records the result of the active match and ends it.
    void EndMatch(EndGameType endReason, Player* winner);
    /// Asks the peer to play again. No room yet: nothing is asked.
    void Rematch() {}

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

    /// Sends one body to the peer (reliable or unreliable). There is no room yet: nothing is sent.
    static void SendPacket(std::span<const uint8_t> bytes, bool reliable);
    /// Writes the message and sends it with its delivery (only PLAYER_UPDATE goes unreliable).
    template <class M>
    static void SendPacket(const M& message) {
        SendPacket(WritePacket(message), IsReliable<M>());
    }
};

}  // namespace cs
