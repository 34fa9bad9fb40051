/*
 * Matches this client with one opponent over ENet and relays messages between the two. Requests
 * move two separate states: link_ follows the connection to the server, state_ the match from Idle
 * through Matching to Connected. ShowPlayerSelector connects if need be, and the join goes out
 * once the link is up; from then on Poll services the socket, hands packets to Received and raises
 * the outcome. Requests that fail at once only set a flag for the next Poll, so callers get no
 * notification from inside their own call.
 */
#include "platform/services/EnetRooms.h"

#include <enet/enet.h>
#include <enet/time.h>

#include "platform/core/Log.h"

namespace cs {

using namespace roomwire;

namespace {
// Turns a numeric id into the text form used for participants: 7 becomes "p7".
std::string ParticipantId(uint32_t id) {
    std::string s = std::to_string(id);
    s.insert(s.begin(), 'p');
    return s;
}
}  // namespace

EnetRooms::EnetRooms(EnetRoomsSettings settings) : settings_(std::move(settings)) {
    packet_.reserve(Rooms::kMaxMessageBytes + 1);
}

EnetRooms::~EnetRooms() { Shutdown(); }

// The server is started first and the client's own link dropped only once that worked, so a failed
// start leaves the present connection and settings as they were.
bool EnetRooms::StartHosting(uint16_t port, std::string& error, const std::string& bindAddress) {
    if (!host_) host_ = std::make_unique<RoomHost>();
    RoomServerSettings s;
    s.port = port;
    s.bindAddress = bindAddress;
    if (!host_->Start(s, error)) {
        Log::Error("Couldn't host rooms: " + error);
        return false;
    }
    Disconnect();
    settings_.host = "127.0.0.1";
    // Read back from the host because the requested port may be 0, in which case only the host
    // knows the one it got.
    settings_.port = host_->port();
    Log::Info("Hosting rooms on port " + std::to_string(settings_.port));
    return true;
}

// Starts a connection attempt; true means only that it is under way. The CONNECT event in Poll
// completes it, and GiveUpConnecting ends it when no answer comes.
bool EnetRooms::Connect() {
    enet_initialize();
    client_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetAddress address{};
    address.port = settings_.port;
    if (!client_ || enet_address_set_host(&address, settings_.host.c_str()) != 0) {
        Log::Error("Can't reach the room server at " + settings_.host + ":" + std::to_string(settings_.port));
        Disconnect();
        return false;
    }
    server_ = enet_host_connect(client_, &address, kChannels, 0);
    if (!server_) {
        Disconnect();
        return false;
    }
    const uint32_t connectMs = static_cast<uint32_t>(settings_.connectTimeoutSeconds * 1000.0);
    // With minimum and maximum equal, elapsed time alone decides when ENet gives up, not the
    // number of resends; the default of 5.0 seconds becomes 5000 ms.
    enet_peer_timeout(server_, 0, connectMs, connectMs);
    link_ = Link::Connecting;
    connectStarted_ = -1.0;  // the clock is read at the next Poll
    return true;
}

// Closes the link without raising a notification and leaves state_ to the caller. Destroying the
// host frees its peers too, so server_ must be cleared along with client_. Does nothing harmful
// when already offline.
void EnetRooms::Disconnect() {
    if (client_) {
        if (server_ && link_ == Link::Online) {
            enet_peer_disconnect_now(server_, 0);
            enet_host_flush(client_);
        }
        enet_host_destroy(client_);
    }
    client_ = nullptr;
    server_ = nullptr;
    link_ = Link::Offline;
}

// Matching is set before the link is looked at, because the CONNECT event sends the join only in
// that state. While the link is still connecting, nothing more is needed here.
void EnetRooms::ShowPlayerSelector(int /*minOpponents*/, int /*maxOpponents*/, int variant) {
    if (state_ != RoomState::Idle) {
        Log::Info("Player selector ignored: already matching or in a room");
        return;
    }
    variant_ = variant;
    state_ = RoomState::Matching;
    if (link_ == Link::Online) return SendJoin();
    if (link_ == Link::Offline && !Connect()) {
        state_ = RoomState::Idle;
        // Reported by Inbox at the next Poll rather than from within this call.
        createFailedPending_ = true;
    }
}

void EnetRooms::ShowInvitationInbox() { inboxPending_ = true; }

void EnetRooms::AcceptInvitation(const std::string& invitationId) {
    Log::Info("The room server has no invitations; can't join " + invitationId);
    invitationPending_ = true;
}

// Asks for a room: one opcode byte, then the variant in four bytes.
void EnetRooms::SendJoin() {
    uint8_t msg[5];
    msg[0] = kJoin;
    PutU32(msg + 1, static_cast<uint32_t>(variant_));
    ENetPacket* p = enet_packet_create(msg, sizeof msg, ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; on failure it still belongs to this
    // code and must be destroyed here.
    if (p && enet_peer_send(server_, kReliableChannel, p) != 0) enet_packet_destroy(p);
}

// Gives up the match or room without a notification. An online link stays open, so the next
// ShowPlayerSelector can join without connecting again; an unfinished attempt is dropped.
void EnetRooms::Leave() {
    if (state_ == RoomState::Idle) return;
    if (link_ == Link::Online) {
        uint8_t op = kLeave;
        ENetPacket* p = enet_packet_create(&op, 1, ENET_PACKET_FLAG_RELIABLE);
        if (p && enet_peer_send(server_, kReliableChannel, p) != 0) enet_packet_destroy(p);
        // Sent at once because Shutdown goes on to Disconnect, which discards whatever ENet still
        // has queued.
        enet_host_flush(client_);
    } else if (link_ == Link::Connecting) {
        Disconnect();
    }
    state_ = RoomState::Idle;
    localId_.clear();
    otherId_.clear();
}

bool EnetRooms::SendReliableToAll(std::span<const uint8_t> body) { return Send(kReliableChannel, body); }
bool EnetRooms::SendUnreliableToAll(std::span<const uint8_t> body) { return Send(kUnreliableChannel, body); }

// Sends the body behind a relay opcode. False means nothing was queued; true does not mean that
// the other player received it.
bool EnetRooms::Send(uint8_t channel, std::span<const uint8_t> body) {
    if (state_ != RoomState::Connected || link_ != Link::Online) return false;
    // The limit counts the body alone; the opcode makes the packet one byte longer.
    if (body.size() > kMaxMessageBytes) {
        Log::Error("Room message of " + std::to_string(body.size()) + " bytes is over the limit of " +
                   std::to_string(kMaxMessageBytes) + "; not sent");
        return false;
    }
    const uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(nullptr, body.size() + 1, flags);
    if (!p) return false;
    p->data[0] = kRelay;
    if (!body.empty()) std::memcpy(p->data + 1, body.data(), body.size());
    if (enet_peer_send(server_, channel, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    // A reliable message leaves now rather than with the next poll: the clock exchanges time it.
    if (channel == kReliableChannel) enet_host_flush(client_);
    return true;
}

// Handles one server packet, whose first byte is the opcode. Packets that don't fit the current
// state are dropped, so a late answer arriving after Leave cannot bring a room back. The data
// belongs to the ENet packet, which Poll destroys right after this returns, so handlers must copy
// what they want to keep.
void EnetRooms::Received(const uint8_t* data, size_t n) {
    if (n == 0) return;
    switch (data[0]) {
        case kWaiting:
            if (state_ == RoomState::Matching) roomCreatedEvent.Raise(RoomStatus::Ok);
            return;
        case kPaired:
            // Of the 13 bytes, byte 0 is the opcode, 5 to 8 hold the local id and 9 to 12 the
            // other player's.
            if (n != 13 || state_ != RoomState::Matching) return;
            localId_ = ParticipantId(GetU32(data + 5));
            otherId_ = ParticipantId(GetU32(data + 9));
            // Ids and state are in place before the first event, so handlers can already query the
            // room and send.
            state_ = RoomState::Connected;
            waitingRoomCompletedEvent.Raise(true);
            joinedRoomEvent.Raise(RoomStatus::Ok);
            connectedToRoomEvent.Raise();
            roomConnectedEvent.Raise(RoomStatus::Ok);
            return;
        case kMessage:
            if (state_ == RoomState::Connected) messageReceivedEvent.Raise(otherId_, std::span(data + 1, n - 1));
            return;
        case kPeerLeft: {
            if (n != 2 || state_ != RoomState::Connected) return;
            // Copied because otherId_ is cleared before the event; handlers then find the state
            // Idle and may start a new match.
            std::string other = otherId_;
            state_ = RoomState::Idle;
            localId_.clear();
            otherId_.clear();
            if (data[1] == kPeerLeftRoom)
                participantLeftEvent.Raise(other);
            else
                peerLostEvent.Raise(other);
            return;
        }
        default: return;  // nothing else comes from the server; ignore what can't be read
    }
}

// Cleans up after the server is gone, whether ENet reported it or Poll found it silent (reason 0).
// A connected player gets peerLostEvent and a waiting one waitingRoomCompletedEvent(false); when
// idle, only the log tells.
void EnetRooms::LostServer(uint32_t reason) {
    const bool wasConnecting = link_ == Link::Connecting;
    if (client_) enet_host_destroy(client_);
    client_ = nullptr;
    server_ = nullptr;
    link_ = Link::Offline;
    // A link that never came up counts as an unreachable server, not as a lost one.
    if (wasConnecting) return GiveUpConnecting();
    const char* why = reason == kDropOverlong    ? ": dropped for an over-long message"
                      : reason == kDropFlooding  ? ": dropped for sending too fast"
                      : reason == kDropBadRequest ? ": dropped for a malformed request"
                      : reason == kDropTooManyFromAddress ? ": refused, too many connections from this address"
                      : reason == kDropNoRequest ? ": dropped for asking for no room"
                                                  : "";
    Log::Warning(std::string("Lost the room server") + why);
    RoomState was = state_;
    std::string other = otherId_;
    state_ = RoomState::Idle;
    localId_.clear();
    otherId_.clear();
    if (was == RoomState::Connected) peerLostEvent.Raise(other);
    if (was == RoomState::Matching) waitingRoomCompletedEvent.Raise(false);
}

// Ends a failed attempt; the event is raised only if a match is still being waited for.
void EnetRooms::GiveUpConnecting() {
    Disconnect();
    Log::Warning("Room server unreachable at " + settings_.host + ":" + std::to_string(settings_.port));
    if (state_ != RoomState::Matching) return;
    state_ = RoomState::Idle;
    roomCreatedEvent.Raise(RoomStatus::ServerUnreachable);
}

// Raises the outcomes queued by earlier calls. Each flag is cleared before its event, so a handler
// that repeats the request queues a new outcome for the next Poll.
void EnetRooms::Inbox() {
    if (createFailedPending_) {
        createFailedPending_ = false;
        roomCreatedEvent.Raise(RoomStatus::ServerUnreachable);
    }
    if (inboxPending_) {
        inboxPending_ = false;
        Log::Info("Invitation inbox: no invitations");
        invitationInboxCompletedEvent.Raise(false);
    }
    if (invitationPending_) {
        invitationPending_ = false;
        joinedRoomEvent.Raise(RoomStatus::InvalidInvitation);
    }
}

void EnetRooms::Poll(double now) {
    now_ = now;
    if (host_) host_->DrainLog();
    Inbox();
    if (!client_) return;
    ENetEvent ev;
    // A timeout of 0 keeps this from blocking. client_ is tested each round because LostServer, or
    // a handler calling Shutdown, may have destroyed the host.
    while (client_ && enet_host_service(client_, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                link_ = Link::Online;
                // Replaces the connection timeout with the one for an established link.
                enet_peer_timeout(server_, 0, settings_.peerTimeoutMs, settings_.peerTimeoutMs);
                if (state_ == RoomState::Matching) SendJoin();
                break;
            case ENET_EVENT_TYPE_DISCONNECT: LostServer(ev.data); break;
            case ENET_EVENT_TYPE_RECEIVE:
                Received(ev.packet->data, ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                break;
            default: break;
        }
    }
    if (link_ == Link::Connecting) {
        if (connectStarted_ < 0.0) connectStarted_ = now_;
        // The wait counts from the first Poll after Connect: begun at 100.0 with 5 seconds
        // allowed, it ends at the first Poll later than 105.0.
        if (now_ - connectStarted_ > settings_.connectTimeoutSeconds) GiveUpConnecting();
    }
    // ENet's own timeout looks only when a resend falls due, further apart each time: the same rule
    // (a reliable packet unanswered for the timeout) is asked on every poll.
    if (link_ == Link::Online && server_ && server_->state == ENET_PEER_STATE_CONNECTED && server_->earliestTimeout != 0 &&
        ENET_TIME_DIFFERENCE(enet_time_get(), server_->earliestTimeout) >= server_->timeoutMaximum)
        LostServer(0);
    // Sends what handlers queued during this poll instead of leaving it for the next one.
    if (client_) enet_host_flush(client_);
}

// The client leaves before its own server stops, so the leave message still has a server to go to.
// A second call, such as the destructor's, finds nothing left to do.
void EnetRooms::Shutdown() {
    if (state_ == RoomState::Connected || state_ == RoomState::Matching) Leave();
    Disconnect();
    state_ = RoomState::Idle;
    if (host_) {
        host_->Stop();
        host_->DrainLog();
        host_.reset();
    }
}

}  // namespace cs
