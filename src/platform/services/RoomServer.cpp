/*
 * A matchmaking relay over ENet: clients ask for a game type, are paired with the longest-waiting
 * client that asked for the same one, and from then on have their messages passed to each other.
 * Service drives everything: it takes in network events, dispatches requests, drops clients that
 * break a limit or fall silent, and flushes the replies. A client is known by its slot in one
 * list, and the ENet peer, the waiting list and the room mate all refer to that slot. There is no
 * locking, so calls must not overlap.
 */
#include "platform/services/RoomServer.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace cs {

namespace {

using namespace roomwire;
using Clock = std::chrono::steady_clock;

// ENet is set up once per process, however many servers start or restart.
void InitEnetOnce() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

std::string AddressText(const ENetAddress& a) {
    char host[64] = {0};
    if (enet_address_get_host_ip(&a, host, sizeof host) != 0) return "?";
    return std::string(host) + ":" + std::to_string(a.port);
}

/// Why the server's socket can't be bound there: a plain socket bound to the same address says.
std::string BindError(const ENetAddress& address, const std::string& shown) {
    // A failed host creation doesn't give its reason, so the bind is tried again to read errno. It
    // is read before the probe is closed, which could change it. If the second try succeeds, why
    // stays 0 and the text gives no cause.
    int why = 0;
    ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (probe == ENET_SOCKET_NULL) {
        why = errno;
    } else {
        if (enet_socket_bind(probe, &address) != 0) why = errno;
        enet_socket_destroy(probe);
    }
    const std::string port = std::to_string(address.port);
    switch (why) {
        case EADDRNOTAVAIL: return "can't listen on " + shown + ": not an address of this machine";
        case EACCES: return "can't listen on port " + port + ": permission denied";
        case EADDRINUSE: return "can't listen on port " + port + " (in use?)";
        default: return "can't listen on port " + port + (why ? std::string(": ") + std::strerror(why) : std::string());
    }
}

/// ENet lets a peer go once a reliable packet has waited unanswered for the peer's timeout, but looks
/// only when a resend falls due, and the resends come further apart each time (14-21 s for 12 s).
/// Asked on every service instead, the same rule lets it go within a few hundred ms of the timeout.
bool Unanswered(const ENetPeer* peer) {
    // earliestTimeout is 0 while no reliable packet is outstanding. With a timeout of 12000, a
    // packet waiting since 1000 makes the peer count as gone from 13000 on. The macro copes with
    // the wrap of ENet's 32-bit clock.
    return peer->state == ENET_PEER_STATE_CONNECTED && peer->earliestTimeout != 0 &&
           ENET_TIME_DIFFERENCE(enet_time_get(), peer->earliestTimeout) >= peer->timeoutMaximum;
}

}  // namespace

// The client list doesn't shrink while the server runs, so slot numbers stay valid as mates and
// waiting entries. References to a Client don't: adding one can move them all.
struct RoomServer::State {
    struct Client {
        ENetPeer* peer = nullptr;
        uint32_t id = 0;
        int variant = 0;
        bool waiting = false;
        // It is -1 outside a room. The link is mutual, and both ends are set and cleared together.
        int mate = -1;        ///< slot of the other room member
        uint32_t room = 0;
        double tokens = 0.0;  ///< bytes this client may still send now
        Clock::time_point refilled;
        bool leftRoom = false;  ///< said kLeave before its connection ended
        bool asked = false;     ///< has asked for a room since it connected
        Clock::time_point connectedAt;
    };

    RoomServerSettings settings;
    RoomServerLog log;
    ENetHost* host = nullptr;
    std::vector<Client> clients;  ///< by slot; a free slot has no peer
    std::vector<int> waiting;     ///< slots in the order they asked
    uint32_t nextClientId = 1;
    uint32_t nextRoomId = 1;

    void Log(LogLevel level, const std::string& text) {
        if (log) log(level, text);
    }

    // The slot is stored plus one, so a peer without data reads as -1 and slot 0 is not mistaken
    // for it.
    static int SlotOf(ENetPeer* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p->data)) - 1; }
    static void SetSlot(ENetPeer* p, int slot) { p->data = reinterpret_cast<void*>(static_cast<intptr_t>(slot + 1)); }

    void Send(int slot, uint8_t channel, const uint8_t* data, size_t n) {
        uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(data, n, flags);
        // ENet takes over the packet when the send succeeds; after a failure it is still ours to
        // free.
        if (packet && enet_peer_send(clients[slot].peer, channel, packet) != 0) enet_packet_destroy(packet);
    }
    void SendOp(int slot, uint8_t op) { Send(slot, kReliableChannel, &op, 1); }

    /// Connections from that address other than except, handshakes not yet finished included.
    size_t PeersFrom(uint32_t address, const ENetPeer* except) const {
        size_t n = 0;
        for (size_t i = 0; i < host->peerCount; ++i) {
            const ENetPeer& p = host->peers[i];
            n += &p != except && p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == address;
        }
        return n;
    }

    /// A handshake left unfinished holds its place no longer than a newcomer that asks for no room.
    void BoundHalfOpen() {
        // Runs on every Service, and the comparison skips peers already given this timeout.
        // Connected sets the normal one when the handshake completes.
        for (size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer& p = host->peers[i];
            if (p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && p.timeoutMaximum != settings.joinTimeoutMs)
                enet_peer_timeout(&p, 0, settings.joinTimeoutMs, settings.joinTimeoutMs);
        }
    }

    // Admits a peer into a slot or refuses it. The newcomer is left out of the count, so with a
    // limit of 4 the fifth connection from one address is refused.
    void Connected(ENetPeer* peer) {
        const size_t fromThere = PeersFrom(peer->address.host, peer);
        if (fromThere >= settings.maxClientsPerAddress) {
            Log(LogLevel::Warning, "Refused a connection from " + AddressText(peer->address) + ": " +
                                       std::to_string(fromThere) + " clients from there already");
            // Without a slot in its data, the refused peer can't be taken for a client.
            peer->data = nullptr;
            enet_peer_disconnect_now(peer, kDropTooManyFromAddress);
            return;
        }
        int slot = -1;
        // The lowest free slot is used again before the list grows.
        for (size_t i = 0; i < clients.size() && slot < 0; ++i)
            if (!clients[i].peer) slot = static_cast<int>(i);
        if (slot < 0) {
            slot = static_cast<int>(clients.size());
            clients.emplace_back();
        }
        Client& c = clients[slot];
        c = Client{};
        c.peer = peer;
        // Slots are reused but ids count on, so the log can tell a slot's successive clients
        // apart.
        c.id = nextClientId++;
        // A newcomer starts with one full second's allowance.
        c.tokens = static_cast<double>(settings.maxBytesPerSecond);
        c.refilled = c.connectedAt = Clock::now();
        SetSlot(peer, slot);
        // Equal minimum and maximum make the timeout fixed instead of dependent on the round-trip
        // time; the 0 selects ENet's default limit.
        enet_peer_timeout(peer, 0, settings.peerTimeoutMs, settings.peerTimeoutMs);
        Log(LogLevel::Info, "Client " + std::to_string(c.id) + " connected from " + AddressText(peer->address));
    }

    /// Takes the client out of the waiting list and its room; the other member is told.
    void LeaveRoom(int slot, PeerGone why) {
        Client& c = clients[slot];
        // Does nothing if the slot isn't waiting, so callers needn't check.
        std::erase(waiting, slot);
        c.waiting = false;
        if (c.mate < 0) return;
        int mate = c.mate;
        // Both ends are cleared before the notice goes out, so neither is left pointing at a slot
        // that may soon belong to someone else. The mate stays connected and may join again.
        clients[mate].mate = -1;
        clients[mate].room = 0;
        c.mate = -1;
        c.room = 0;
        uint8_t msg[2] = {kPeerLeft, why};
        Send(mate, kReliableChannel, msg, sizeof msg);
    }

    // Ends the client's record but not its connection, which is the caller's business. The room is
    // left first because that needs the mate stored in the record, and the peer's data is cleared
    // before the record loses the peer.
    void Forget(int slot, const char* how) {
        Client& c = clients[slot];
        LeaveRoom(slot, c.leftRoom ? kPeerLeftRoom : kPeerVanished);
        Log(LogLevel::Info, "Client " + std::to_string(c.id) + " " + how);
        c.peer->data = nullptr;
        c = Client{};
    }

    // The mate is told that this client vanished. The immediate disconnect raises no event on this
    // side, so the record must be cleared here. Afterwards the slot is blank, and callers return
    // at once.
    void Drop(int slot, DropReason reason, const std::string& why) {
        Client& c = clients[slot];
        Log(LogLevel::Warning, "Dropped client " + std::to_string(c.id) + ": " + why);
        // Kept aside because Forget wipes the record.
        ENetPeer* peer = c.peer;
        c.leftRoom = false;
        Forget(slot, "dropped");
        enet_peer_disconnect_now(peer, reason);
    }

    /// Spends the client's byte allowance; false when the client sends faster than allowed.
    bool Spend(Client& c, size_t bytes) {
        Clock::time_point now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - c.refilled).count();
        c.refilled = now;
        const double rate = static_cast<double>(settings.maxBytesPerSecond);
        // The allowance refills with time up to one second's worth. At 1000 bytes per second, 200
        // left and half a second passed make 700; a packet of 300 leaves 400, while one of 800
        // gives -100 and fails.
        c.tokens = std::min(rate, c.tokens + elapsed * rate) - static_cast<double>(bytes);
        return c.tokens >= 0.0;
    }

    void Join(int slot, uint32_t type) {
        Client& c = clients[slot];
        // Set before any check, so from here on DropSilentNewcomers passes this client over, even
        // once it has left its room.
        c.asked = true;
        if (c.waiting || c.mate >= 0) return;  // already matching or in a room: nothing changes
        // A negative number from the client arrives as a huge unsigned one, -1 as 4294967295, and
        // is refused here too.
        if (type >= kGameTypeCount)
            return Drop(slot, kDropBadRequest, "asked for game type " + std::to_string(type) + ", which the game has not");
        const int variant = static_cast<int>(type);
        c.variant = variant;
        c.leftRoom = false;
        // The list is in order of asking, so the longest-waiting match is taken. The client can't
        // find itself, since one already waiting returned above.
        auto other = std::find_if(waiting.begin(), waiting.end(),
                                  [&](int s) { return clients[s].variant == variant; });
        if (other == waiting.end()) {
            // One address keeps only a few places waiting, so waiting clients can't hold every place.
            const size_t waitingThere = static_cast<size_t>(std::count_if(waiting.begin(), waiting.end(), [&](int s) {
                return clients[s].peer->address.host == c.peer->address.host;
            }));
            if (waitingThere >= settings.maxWaitingPerAddress)
                return Drop(slot, kDropTooManyFromAddress,
                            std::to_string(waitingThere) + " clients from its address already wait for a game");
            c.waiting = true;
            waiting.push_back(slot);
            SendOp(slot, kWaiting);
            return;
        }
        int mate = *other;
        // Erasing ends the iterator's life, so the slot was read from it first.
        waiting.erase(other);
        clients[mate].waiting = false;
        uint32_t room = nextRoomId++;
        // Each member gets the same room number but the two ids in mirrored order, its own first.
        // One operation byte and three 4-byte integers make the 13.
        for (int s : {slot, mate}) {
            int o = s == slot ? mate : slot;
            clients[s].mate = o;
            clients[s].room = room;
            uint8_t msg[13];
            msg[0] = kPaired;
            PutU32(msg + 1, room);
            PutU32(msg + 5, clients[s].id);
            PutU32(msg + 9, clients[o].id);
            Send(s, kReliableChannel, msg, sizeof msg);
        }
        Log(LogLevel::Info, "Room " + std::to_string(room) + ": clients " + std::to_string(clients[mate].id) + " and " +
                                std::to_string(c.id) + " for game type " + std::to_string(variant));
    }

    void Relay(int slot, uint8_t channel, const uint8_t* data, size_t n) {
        Client& c = clients[slot];
        if (c.mate < 0) return;  // a message that crossed a leave: nobody to give it to
        // Same bytes, with the operation byte turned into kMessage.
        std::vector<uint8_t>& out = scratch;
        // The buffer is shared by all relays and refilled for each. Received has turned away empty
        // packets, so there is a first byte to overwrite.
        out.assign(data, data + n);
        out[0] = kMessage;
        Send(c.mate, channel == kReliableChannel ? kReliableChannel : kUnreliableChannel, out.data(), out.size());
    }

    void Received(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t n) {
        int slot = SlotOf(peer);
        // The slot must still hold this very peer, otherwise a packet from a refused or forgotten
        // connection could be credited to another client.
        if (slot < 0 || slot >= static_cast<int>(clients.size()) || clients[slot].peer != peer) return;
        Client& c = clients[slot];
        // Charged before the content is looked at, so malformed packets count as well.
        if (!Spend(c, n))
            return Drop(slot, kDropFlooding, "over " + std::to_string(settings.maxBytesPerSecond) + " bytes per second");
        // Must come before the switch, which reads the first byte, and before n - 1, which would
        // wrap round at 0.
        if (n == 0) return Drop(slot, kDropBadRequest, "empty packet");
        switch (data[0]) {
            case kJoin:
                // The operation byte and a 4-byte game type.
                if (n != 5) return Drop(slot, kDropBadRequest, "malformed join request");
                return Join(slot, GetU32(data + 1));
            case kRelay:
                if (n - 1 > settings.maxMessageBytes)
                    return Drop(slot, kDropOverlong,
                                "message of " + std::to_string(n - 1) + " bytes is over " +
                                    std::to_string(settings.maxMessageBytes));
                return Relay(slot, channel, data, n);
            case kLeave:
                if (n != 1) return Drop(slot, kDropBadRequest, "malformed leave request");
                c.leftRoom = true;
                LeaveRoom(slot, kPeerLeftRoom);
                c.leftRoom = false;
                return;
            // Operations meant for the other direction, such as kPaired, end up here too.
            default: return Drop(slot, kDropBadRequest, "unknown request " + std::to_string(data[0]));
        }
    }

    /// Drops the clients that have sat connected without asking for a room for too long.
    void DropSilentNewcomers() {
        const Clock::time_point now = Clock::now();
        const auto limit = std::chrono::milliseconds(settings.joinTimeoutMs);
        // Dropping empties a slot without removing it, so the index stays right.
        for (size_t i = 0; i < clients.size(); ++i) {
            const Client& c = clients[i];
            if (c.peer && !c.asked && now - c.connectedAt > limit)
                Drop(static_cast<int>(i), kDropNoRequest,
                     "asked for no room within " + std::to_string(settings.joinTimeoutMs) + " ms");
        }
    }

    /// The clients whose packets have gone unanswered for their timeout (see Unanswered).
    void DropVanished() {
        for (size_t i = 0; i < clients.size(); ++i) {
            ENetPeer* peer = clients[i].peer;
            if (!peer || !Unanswered(peer)) continue;
            // Makes Forget tell the mate that the client vanished rather than left.
            clients[i].leftRoom = false;
            Forget(static_cast<int>(i), "timed out");
            // Frees the peer without a word to the far end, which isn't answering, and without an
            // event; hence Forget beforehand.
            enet_peer_reset(peer);
        }
    }

    std::vector<uint8_t> scratch;
};

RoomServer::RoomServer(RoomServerSettings settings, RoomServerLog log) : state_(std::make_unique<State>()) {
    state_->settings = std::move(settings);
    state_->log = std::move(log);
    // One byte more than the longest message, for the operation byte, so relaying an allowed
    // message needs no new memory.
    state_->scratch.reserve(state_->settings.maxMessageBytes + 1);
}

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(std::string& error) {
    if (state_->host) return true;
    InitEnetOnce();
    const RoomServerSettings& s = state_->settings;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = s.port;
    if (!s.bindAddress.empty()) {
        in6_addr v6{};
        // Tried first so that a valid IPv6 address gets its own explanation instead of being
        // called no address at all.
        if (inet_pton(AF_INET6, s.bindAddress.c_str(), &v6) == 1) {
            error = "can't listen on " + s.bindAddress + ": IPv6 is not supported (give an IPv4 address, such as 127.0.0.1)";
            return false;
        }
        in_addr v4{};
        if (inet_pton(AF_INET, s.bindAddress.c_str(), &v4) != 1 ||
            enet_address_set_host_ip(&address, s.bindAddress.c_str()) != 0) {
            error = "not an IP address: " + s.bindAddress;
            return false;
        }
    }
    // The two zeros set no bandwidth limit in ENet; the limit per client is kept by Spend.
    state_->host = enet_host_create(&address, s.maxClients, kChannels, 0, 0);
    if (!state_->host) {
        error = BindError(address, s.bindAddress);
        return false;
    }
    // Packets beyond this are refused by ENet itself, so a client can't make the server buffer more.
    state_->host->maximumPacketSize = std::max<size_t>(s.maxMessageBytes * 4, 16 * 1024);
    // ENet itself ignores handshakes from an address past its share (and one more, which is told why).
    state_->host->duplicatePeers = s.maxClientsPerAddress + 1;
    ENetAddress bound{};
    // If port 0 was asked for, the system has picked one, so the real port is read from the
    // socket.
    port_ = enet_socket_get_address(state_->host->socket, &bound) == 0 ? bound.port : s.port;
    state_->Log(LogLevel::Info, "Room server listening on port " + std::to_string(port_));
    return true;
}

// Just the first call may wait, up to timeoutMs. The events already queued are then taken without
// waiting, so one call handles a whole batch.
void RoomServer::Service(uint32_t timeoutMs) {
    State& st = *state_;
    if (!st.host) return;
    ENetEvent ev;
    int got = enet_host_service(st.host, &ev, timeoutMs);
    while (got > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: st.Connected(ev.peer); break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                int slot = State::SlotOf(ev.peer);
                // A peer whose client is already forgotten, or that was refused, has nothing to
                // clean up.
                if (slot >= 0 && slot < static_cast<int>(st.clients.size()) && st.clients[slot].peer == ev.peer)
                    st.Forget(slot, "disconnected");
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                st.Received(ev.peer, ev.channelID, ev.packet->data, ev.packet->dataLength);
                // The packet belongs to us even if Received dropped its sender. Whatever is
                // relayed has been copied by then.
                enet_packet_destroy(ev.packet);
                break;
            default: break;
        }
        got = enet_host_check_events(st.host, &ev);
    }
    // The checks follow the events, so a join request that came in this batch still counts in
    // time.
    st.DropSilentNewcomers();
    st.DropVanished();
    st.BoundHalfOpen();
    // Sends the replies now instead of at the next Service.
    enet_host_flush(st.host);
}

void RoomServer::Stop() {
    State& st = *state_;
    if (!st.host) return;
    // Every client gets the disconnect itself, so mates aren't told separately. This has to come
    // before the host is destroyed, as the peers live inside it.
    for (auto& c : st.clients)
        if (c.peer) enet_peer_disconnect_now(c.peer, kDropNone);
    enet_host_flush(st.host);
    enet_host_destroy(st.host);
    st.host = nullptr;
    // The id counters are kept, so a restarted server doesn't hand out the old numbers again.
    st.clients.clear();
    st.waiting.clear();
    st.Log(LogLevel::Info, "Room server stopped");
}

size_t RoomServer::clientCount() const {
    // Free slots stay in the list, so its size would count too many.
    return static_cast<size_t>(std::count_if(state_->clients.begin(), state_->clients.end(),
                                             [](const State::Client& c) { return c.peer != nullptr; }));
}

size_t RoomServer::roomCount() const {
    size_t members = static_cast<size_t>(std::count_if(state_->clients.begin(), state_->clients.end(),
                                                       [](const State::Client& c) { return c.mate >= 0; }));
    // Each room has exactly two members with a mate: six members make three rooms.
    return members / 2;
}

size_t RoomServer::waitingCount() const { return state_->waiting.size(); }

}  // namespace cs
