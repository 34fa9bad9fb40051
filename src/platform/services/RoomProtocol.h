#pragma once
// What the room client and the room server say to each other over ENet. Every packet starts with
// one operation byte; integers are little-endian. Channel 0 is reliable, channel 1 unreliable.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cs::roomwire {

constexpr uint16_t kDefaultPort = 7777;
constexpr size_t kChannels = 2;
constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;

/// The game types a join may ask for: 0 to kGameTypeCount - 1 (the game's own numbering).
constexpr uint32_t kGameTypeCount = 10;

/// Client to server.
enum Op : uint8_t {
    kJoin = 1,       ///< int32 variant: match me with the next player asking for it
    kRelay = 2,      ///< message body for the other participant, on the channel it came on
    kLeave = 3,      ///< leave the room or the waiting list
    // Server to client.
    kWaiting = 10,   ///< the join request waits for an opponent
    kPaired = 11,    ///< uint32 room, uint32 your id, uint32 the other's id
    kMessage = 12,   ///< message body from the other participant
    kPeerLeft = 13,  ///< uint8 PeerGone
};

/// Why the other participant is gone (kPeerLeft).
enum PeerGone : uint8_t { kPeerLeftRoom = 0, kPeerVanished = 1 };

/// Disconnect data the server sends with a client it drops.
enum DropReason : uint32_t {
    kDropNone = 0,
    kDropOverlong = 1,
    kDropFlooding = 2,
    kDropBadRequest = 3,
    kDropTooManyFromAddress = 4,  ///< the address already holds its share of the connections
    kDropNoRequest = 5,           ///< connected, but asked for no room in time
};

inline void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return v;
}

}  // namespace cs::roomwire
