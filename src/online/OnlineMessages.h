#pragma once
// The body layout of every online message, one record per layout, and the checked reader: a body is
// its PacketType as an int, then the fields in the order declared here.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "online/ByteStream.h"
#include "online/PacketType.h"

namespace cs {

/// A message without fields.
template <PacketType T>
struct SignalPacket {
    static constexpr PacketType kType = T;
    bool operator==(const SignalPacket&) const = default;
    void WriteFields(ByteStream&) const {}
    bool ReadFields(ByteStream&) { return true; }
};

using DisconnectPacket = SignalPacket<PacketType::DISCONNECT>;
using ClockSyncPacket = SignalPacket<PacketType::CLOCK_SYNC>;
using OpponentWantsRematchPacket = SignalPacket<PacketType::OPPONENT_WANTS_REMATCH>;
using EndRoundPacket = SignalPacket<PacketType::END_ROUND>;
using EndTurnPacket = SignalPacket<PacketType::END_TURN>;
using StealPacket = SignalPacket<PacketType::STEAL>;
using BlockPacket = SignalPacket<PacketType::BLOCK>;
using ShotClockPacket = SignalPacket<PacketType::SHOT_CLOCK>;
/// The client's empty answer to a proposed start time.
using MatchStartTimeAnswerPacket = SignalPacket<PacketType::MATCH_START_TIME>;

/// The handshake offer: the sender's seed, display name and picks.
struct OpponentReadyPacket {
    static constexpr PacketType kType = PacketType::OPPONENT_READY;
    float handshakeSeed = 0.0f;
    std::string displayName;
    int characterId = 0;
    int shoesId = 0;
    int ballId = 0;
    bool operator==(const OpponentReadyPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The answer to each offer: the sender's display name and picks.
struct OpponentReadyAckPacket {
    static constexpr PacketType kType = PacketType::OPPONENT_READY_ACK;
    std::string displayName;
    int characterId = 0;
    int shoesId = 0;
    int ballId = 0;
    bool operator==(const OpponentReadyAckPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The server's proposed start time (shared clock).
struct MatchStartTimePacket {
    static constexpr PacketType kType = PacketType::MATCH_START_TIME;
    float startTime = 0.0f;
    bool operator==(const MatchStartTimePacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// One clock exchange: the client's request or the server's reply.
struct TimeRequestPacket {
    static constexpr PacketType kType = PacketType::TIME_REQUEST;
    int exchangeIndex = 0;
    float time = 0.0f;
    bool operator==(const TimeRequestPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The local player's movement, about once a frame.
struct PlayerUpdatePacket {
    static constexpr PacketType kType = PacketType::PLAYER_UPDATE;
    float sendTime = 0.0f;
    int playerNum = 0;
    float currentSpeed = 0.0f;
    Vector3 position;
    Quaternion rotation;
    Vector3 movementDirection;
    bool operator==(const PlayerUpdatePacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// A Hotspots round's cone and hotspot positions.
struct StartRoundPacket {
    static constexpr PacketType kType = PacketType::START_ROUND;
    std::vector<Vector3> obstacles;
    std::vector<Vector3> hotspots;
    bool operator==(const StartRoundPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// An Around the World turn's rack spots in playing order.
struct StartTurnPacket {
    static constexpr PacketType kType = PacketType::START_TURN;
    std::vector<int> rackSpots;
    bool operator==(const StartTurnPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The spot the sender's Shootout rack moved to.
struct ShootingSpotPacket {
    static constexpr PacketType kType = PacketType::SHOOTING_SPOT;
    int spotNum = 0;
    bool operator==(const ShootingSpotPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// A rack handed the sender's player a ball.
struct GrabBallPacket {
    static constexpr PacketType kType = PacketType::GRAB_BALL;
    float sendTime = 0.0f;
    int playerNum = 0;
    Vector3 position;
    int rackNum = 0;
    bool operator==(const GrabBallPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player started a jump shot.
struct ShootJumpPacket {
    static constexpr PacketType kType = PacketType::SHOOT_JUMP;
    float sendTime = 0.0f;
    int playerNum = 0;
    Vector3 position;
    Vector3 jumpVelocity;
    bool operator==(const ShootJumpPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player released a jump shot.
struct ShootReleasePacket {
    static constexpr PacketType kType = PacketType::SHOOT_RELEASE;
    float sendTime = 0.0f;
    int playerNum = 0;
    int willScore = 0;
    float releaseOffset = 0.0f;
    std::vector<int> hotspotNums;
    bool operator==(const ShootReleasePacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player started a dunk; the last field is always 1.
struct DunkPacket {
    static constexpr PacketType kType = PacketType::DUNK;
    float sendTime = 0.0f;
    int playerNum = 0;
    Vector3 position;
    int dunkNum = 0;
    int one = 1;
    bool operator==(const DunkPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The dunk bar decided the sender's dunk.
struct DunkReleasePacket {
    static constexpr PacketType kType = PacketType::DUNK_RELEASE;
    float sendTime = 0.0f;
    int playerNum = 0;
    int willScore = 0;
    bool operator==(const DunkReleasePacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player scored (points before any multiplier); no send time.
struct ScorePacket {
    static constexpr PacketType kType = PacketType::SCORE;
    int playerNum = 0;
    int points = 0;
    int shotType = 0;
    bool operator==(const ScorePacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player was stunned, facing a point.
struct StunPacket {
    static constexpr PacketType kType = PacketType::STUN;
    float sendTime = 0.0f;
    int playerNum = 0;
    Vector3 position;
    Vector3 facePosition;
    bool operator==(const StunPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player started taunt 1 to 3.
struct TauntPacket {
    static constexpr PacketType kType = PacketType::TAUNT;
    float sendTime = 0.0f;
    int playerNum = 0;
    int tauntNum = 0;
    bool operator==(const TauntPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender's player passed (nothing writes it; its receiver reads this).
struct PassPacket {
    static constexpr PacketType kType = PacketType::PASS;
    float sendTime = 0.0f;
    int playerNum = 0;
    bool operator==(const PassPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// The sender ended the game with this end type.
struct GameEndPacket {
    static constexpr PacketType kType = PacketType::GAME_END;
    int endType = 0;
    bool operator==(const GameEndPacket&) const = default;
    void WriteFields(ByteStream& s) const;
    bool ReadFields(ByteStream& s);
};

/// Only PLAYER_UPDATE goes unreliable.
template <class M>
constexpr bool IsReliable() {
    return M::kType != PacketType::PLAYER_UPDATE;
}

/// The whole body of a message, its type then its fields, written into a stream emptied first (its
/// memory is kept, so a kept stream writes without allocating).
template <class M>
void WritePacket(const M& m, ByteStream& into) {
    into.Clear();
    into.Serialize(static_cast<int>(M::kType));
    m.WriteFields(into);
}

/// The whole body of a message as a new buffer.
template <class M>
std::vector<uint8_t> WritePacket(const M& m) {
    ByteStream s;
    WritePacket(m, s);
    return s.Bytes();
}

/// The type at the start of a body; nothing when the body is too short, over ByteStream's limit or
/// the number is not a type.
std::optional<PacketType> ReadPacketType(ByteStream& s);

/// The fields after the type read straight into m, false as below; a false read leaves m with the
/// fields read before the fault. A kept m reads into memory it already has.
template <class M>
bool ReadPacketFieldsInPlace(ByteStream& s, M& m) {
    return m.ReadFields(s) && s.ok() && !s.readNonFinite();
}

/// The fields after the type: false when the body ends first, a count runs past its end or a float
/// is not finite. Bytes after the layout are not looked at.
template <class M>
bool ReadPacketFields(ByteStream& s, M& out) {
    // Read into a kept message (every field is read again) and copied over out, so a message with a
    // list or a text reads into memory it already has.
    static thread_local M m;
    if (!ReadPacketFieldsInPlace(s, m)) return false;
    out = m;
    return true;
}

/// A whole body of message M, its type included; false as above or when the type differs.
template <class M>
bool ReadPacket(std::span<const uint8_t> body, M& out) {
    ByteStream s(body);
    const std::optional<PacketType> type = ReadPacketType(s);
    return type == M::kType && ReadPacketFields(s, out);
}

}  // namespace cs
