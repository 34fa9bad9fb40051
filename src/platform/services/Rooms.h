#pragma once
// Real-time rooms for two players: matchmaking, one room, reliable and unreliable messages to the
// other participant. Every notification is raised on the main thread, from Poll.
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Event.h"

namespace cs {

/// Outcome carried by the room notifications.
enum class RoomStatus {
    Ok = 0,
    NotSignedIn = 1,         ///< the game service has no signed-in player
    ServerUnreachable = 2,   ///< no room server answered
    InvalidInvitation = 3,   ///< the invitation is unknown or expired
    Failed = 4,              ///< any other failure
};

/// Where the client stands.
enum class RoomState {
    Idle = 0,        ///< no request and no room
    Matching = 1,    ///< waiting for an opponent
    Connected = 2,   ///< in a room with the other participant
};

class Rooms {
public:
    /// The largest message body a room carries; longer ones are refused.
    static constexpr size_t kMaxMessageBytes = 4096;

    virtual ~Rooms() = default;

    /// Opens the player selector. Here it is a quick match: the first other player asking for the
    /// same variant joins the room. Ignored (with a log line) while matching or in a room.
    virtual void ShowPlayerSelector(int minOpponents, int maxOpponents, int variant) = 0;
    /// Opens the invitation inbox; completes with invitationInboxCompletedEvent.
    virtual void ShowInvitationInbox() = 0;
    /// Joins the room of an invitation; the outcome is joinedRoomEvent.
    virtual void AcceptInvitation(const std::string& invitationId) = 0;
    /// Leaves the room (or stops matching); the other participant is told.
    virtual void Leave() = 0;
    /// Sends one message to every other participant; false when not in a room or over the limit.
    virtual bool SendReliableToAll(std::span<const uint8_t> body) = 0;
    virtual bool SendUnreliableToAll(std::span<const uint8_t> body) = 0;
    /// Delivers what arrived since the last call; now is the world's real time in seconds.
    virtual void Poll(double now) = 0;
    /// Ends every connection at once (world shutdown).
    virtual void Shutdown() {}

    virtual RoomState state() const = 0;
    /// This client's participant id in the room, empty outside one.
    virtual std::string localParticipantId() const = 0;
    /// The other participant's id, the sender of every message from the room; empty outside one.
    virtual std::string otherParticipantId() const = 0;

    /// The matchmaking request is registered and waits for an opponent (or failed).
    Event<RoomStatus> roomCreatedEvent;
    /// A room was joined (from the selector or an invitation).
    Event<RoomStatus> joinedRoomEvent;
    /// Every participant of the joined room is connected.
    Event<RoomStatus> roomConnectedEvent;
    /// This client is connected to the room (raised just before roomConnectedEvent).
    Event<> connectedToRoomEvent;
    /// The selector's waiting room closed; false when it closed without a room.
    Event<bool> waitingRoomCompletedEvent;
    /// An invitation arrived (its id).
    Event<const std::string&> invitationReceivedEvent;
    /// The inbox closed; true when an invitation was accepted from it.
    Event<bool> invitationInboxCompletedEvent;
    /// One message from a participant: sender id and body. Handlers copy what they keep.
    Event<const std::string&, std::span<const uint8_t>> messageReceivedEvent;
    /// The other participant left the room on purpose.
    Event<const std::string&> participantLeftEvent;
    /// The other participant (or the connection to it) vanished without leaving.
    Event<const std::string&> peerLostEvent;
};

}  // namespace cs
