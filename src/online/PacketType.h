#pragma once
// The type of an online message: the first field (a 32-bit int) of every body.
#include <optional>

namespace cs {

enum class PacketType {
    DISCONNECT = 0,
    OPPONENT_READY = 1,
    OPPONENT_READY_ACK = 2,
    MATCH_START_TIME = 3,
    TIME_REQUEST = 4,
    CLOCK_SYNC = 5,
    OPPONENT_WANTS_REMATCH = 6,
    PLAYER_UPDATE = 7,  ///< the only message sent unreliable
    START_ROUND = 8,
    END_ROUND = 9,
    START_TURN = 10,
    END_TURN = 11,
    SHOOTING_SPOT = 12,
    GRAB_BALL = 13,
    SHOOT_JUMP = 14,
    SHOOT_RELEASE = 15,
    DUNK = 16,
    DUNK_RELEASE = 17,
    SCORE = 18,
    STUN = 19,
    TAUNT = 20,
    PASS = 21,
    STEAL = 22,  ///< nothing writes or handles it
    BLOCK = 23,  ///< nothing writes or handles it
    SHOT_CLOCK = 24,  ///< nothing writes or handles it
    GAME_END = 25,
};

/// Number of message types; a type read outside 0 .. kPacketTypeCount - 1 is ignored.
inline constexpr int kPacketTypeCount = 26;

/// The type for a number read from a body, or nothing when it is not one.
inline std::optional<PacketType> PacketTypeFromInt(int value) {
    if (value < 0 || value >= kPacketTypeCount) return std::nullopt;
    return static_cast<PacketType>(value);
}

}  // namespace cs
