/*
 * Two endpoints share one Link, and each works on its own Side of it while writing into the
 * other's. A send puts a packet with an arrival time into the receiver's inbox, and the receiver's
 * Poll hands over what has come due. Matching and room changes set pending flags, which Poll turns
 * into events, so each side hears of them from its own Poll. Both sides should pass times from one
 * common clock, since arrival times are reckoned from the sender's last Poll and compared with the
 * receiver's. There is no locking.
 */
#include "platform/services/MemoryRooms.h"

#include <algorithm>
#include <random>
#include <vector>

#include "platform/core/Log.h"

namespace cs {

// Held by both endpoints through a shared pointer, so it outlives whichever goes first and the
// survivor can still read the other's vanished flag.
struct MemoryRooms::Link {
    struct Packet {
        double at = 0.0;
        // Sending order, which settles the order of packets with equal arrival times.
        uint64_t seq = 0;
        bool left = false;  ///< the sender left the room (else a message)
        std::vector<uint8_t> body;
    };
    struct Side {
        RoomState state = RoomState::Idle;
        int variant = 0;
        bool vanished = false;
        // Time of this side's last Poll. Sends are reckoned from it, so one made before the first
        // Poll counts from 0.
        double now = 0.0;
        double lastReliableAt = 0.0;  ///< reliable packets to this side never overtake each other
        // Negative while no silence is being timed.
        double otherSilentSince = -1.0;
        std::vector<Packet> inbox;    ///< on their way to this side
        std::vector<Packet> due;      ///< Deliver's list, kept
        /// Buffers of the bodies delivered here, for the next ones sent here: made with the side,
        /// so a running match passes its messages without allocating.
        std::vector<std::vector<uint8_t>> spareBodies;
        bool createdPending = false;
        bool pairedPending = false;
        bool inboxPending = false;
        bool invitationFailedPending = false;
        std::vector<std::string> invitations;

        Side() {
            inbox.reserve(kPacketsAhead);
            due.reserve(kPacketsAhead);
            spareBodies.resize(kPacketsAhead);
            for (std::vector<uint8_t>& body : spareBodies) body.reserve(kBodyBytesAhead);
        }
    };
    /// Packets on their way to a side that its lists have room for, and a new body's room: a
    /// match's messages are far smaller, so any body serves any later message.
    static constexpr size_t kPacketsAhead = 64;
    static constexpr size_t kBodyBytesAhead = 256;

    explicit Link(const MemoryRoomSettings& s) : settings(s), rng(s.seed) {}

    // The draw lies from 0 up to 100, and callers test it with less-than against a percentage: 25
    // hits about one time in four.
    float Roll() { return std::uniform_real_distribution<float>(0.0f, 100.0f)(rng); }
    float Jitter() {
        return settings.jitterSeconds > 0.0f ? std::uniform_real_distribution<float>(0.0f, settings.jitterSeconds)(rng)
                                             : 0.0f;
    }
    // Joins both sides at once, whichever of them asked. Emptying the inboxes keeps packets of an
    // earlier room out of the new one.
    void Pair() {
        for (Side& s : sides) {
            s.state = RoomState::Connected;
            s.pairedPending = true;
            s.otherSilentSince = -1.0;
            s.inbox.clear();
        }
    }
    /// Arrival time of a reliable packet from side from: every lost try costs a resend.
    double ReliableArrival(int from) {
        Side& to = sides[1 - from];
        // Counting stops at 50, so even a loss of 100 percent ends: at 0.1 s per resend such a
        // packet comes 5 s late.
        int lostTries = 0;
        // A clean channel draws no random numbers, so reliable traffic then leaves the sequence
        // for unreliable messages unchanged.
        const bool clean = settings.unreliableOnly;
        while (!clean && lostTries < 50 && settings.lossPercent > 0.0f && Roll() < settings.lossPercent) ++lostTries;
        // Sent at 10.0 with a delay of 0.05, no jitter and two lost tries of 0.1 each, a packet
        // arrives at 10.25.
        double at = sides[from].now + settings.delaySeconds + (clean ? 0.0 : Jitter()) + lostTries * settings.resendSeconds;
        // A quicker packet is held to the arrival time of the one before it; seq then keeps them
        // in order.
        at = std::max(at, to.lastReliableAt);
        to.lastReliableAt = at;
        return at;
    }

    MemoryRoomSettings settings;
    std::mt19937 rng;
    Side sides[2];
    uint64_t seq = 0;
};

namespace {
std::string IdOf(int side) { return side == 0 ? "p1" : "p2"; }
}

MemoryRooms::MemoryRooms(std::shared_ptr<Link> link, int side) : link_(std::move(link)), side_(side) {}

// To the other side, destroying an endpoint looks the same as a vanished peer: no leave notice is
// sent.
MemoryRooms::~MemoryRooms() { Vanish(); }

std::pair<std::unique_ptr<MemoryRooms>, std::unique_ptr<MemoryRooms>> MemoryRooms::CreatePair(
    MemoryRoomSettings settings) {
    auto link = std::make_shared<Link>(settings);
    return {std::make_unique<MemoryRooms>(link, 0), std::make_unique<MemoryRooms>(link, 1)};
}

// The state is left as it was, and the other side's Deliver finds out through the flag. Packets
// already on their way to the other side still arrive.
void MemoryRooms::Vanish() {
    Link::Side& me = link_->sides[side_];
    me.vanished = true;
    me.inbox.clear();
}

void MemoryRooms::ReceiveInvitation(const std::string& invitationId) {
    link_->sides[side_].invitations.push_back(invitationId);
}

void MemoryRooms::SetLinkSettings(const MemoryRoomSettings& settings) {
    uint32_t seed = link_->settings.seed;
    link_->settings = settings;
    // An unchanged seed lets the random sequence run on, so changing the loss in mid-run doesn't
    // restart it.
    if (settings.seed != seed) link_->rng.seed(settings.seed);
}

RoomState MemoryRooms::state() const { return link_->sides[side_].state; }

std::string MemoryRooms::localParticipantId() const {
    return state() == RoomState::Connected ? IdOf(side_) : std::string();
}

std::string MemoryRooms::otherParticipantId() const {
    return state() == RoomState::Connected ? IdOf(1 - side_) : std::string();
}

void MemoryRooms::ShowPlayerSelector(int /*minOpponents*/, int /*maxOpponents*/, int variant) {
    Link::Side& me = link_->sides[side_];
    Link::Side& other = link_->sides[1 - side_];
    if (me.vanished) return;
    if (me.state != RoomState::Idle) {
        Log::Info("Player selector ignored: already matching or in a room");
        return;
    }
    me.state = RoomState::Matching;
    me.variant = variant;
    me.createdPending = true;
    // The second side to ask makes the pair. Its createdPending stays set, so its next Poll
    // reports the room created before it reports it joined.
    if (other.state == RoomState::Matching && other.variant == variant && !other.vanished) link_->Pair();
}

void MemoryRooms::ShowInvitationInbox() { link_->sides[side_].inboxPending = true; }

void MemoryRooms::AcceptInvitation(const std::string& /*invitationId*/) {
    Link::Side& me = link_->sides[side_];
    Link::Side& other = link_->sides[1 - side_];
    // The other side invited us when it is waiting for an opponent.
    if (me.state == RoomState::Idle && other.state == RoomState::Matching && !other.vanished && !me.vanished)
        link_->Pair();
    else
        me.invitationFailedPending = true;
}

// The leave notice travels as a reliable packet, so it arrives behind the reliable messages sent
// before it. A side that is still matching just withdraws.
void MemoryRooms::Leave() {
    Link::Side& me = link_->sides[side_];
    if (me.state == RoomState::Connected && !me.vanished) {
        Link::Packet p;
        p.at = link_->ReliableArrival(side_);
        p.seq = ++link_->seq;
        p.left = true;
        link_->sides[1 - side_].inbox.push_back(std::move(p));
    }
    me.state = RoomState::Idle;
    me.pairedPending = false;
    me.createdPending = false;
}

bool MemoryRooms::SendReliableToAll(std::span<const uint8_t> body) { return Send(body, true); }
bool MemoryRooms::SendUnreliableToAll(std::span<const uint8_t> body) { return Send(body, false); }

bool MemoryRooms::Send(std::span<const uint8_t> body, bool reliable) {
    Link& l = *link_;
    Link::Side& me = l.sides[side_];
    Link::Side& other = l.sides[1 - side_];
    if (me.vanished || me.state != RoomState::Connected) return false;
    if (body.size() > kMaxMessageBytes) {
        Log::Error("Room message of " + std::to_string(body.size()) + " bytes is over the limit of " +
                   std::to_string(kMaxMessageBytes) + "; not sent");
        return false;
    }
    if (other.vanished) return true;  // gone into the void, as on a real network
    double at = 0.0;
    if (reliable) {
        at = l.ReliableArrival(side_);
    } else {
        // The sender gets true for a lost message too: the result says that it was accepted, not
        // that it arrived.
        if (l.settings.lossPercent > 0.0f && l.Roll() < l.settings.lossPercent) return true;
        at = me.now + l.settings.delaySeconds + l.Jitter();
        // With a hold of 0.05 and no delay, a message sent at 1.00 arrives at 1.05, behind one
        // sent at 1.02.
        if (l.settings.reorderPercent > 0.0f && l.Roll() < l.settings.reorderPercent)
            at += l.settings.reorderHoldSeconds;
    }
    Link::Packet& p = other.inbox.emplace_back();
    p.at = at;
    p.seq = ++l.seq;
    // Buffers circulate: taken from the receiver's spares here and put back by its Deliver. When
    // they run out, a new one is made and joins them later.
    if (!other.spareBodies.empty()) {
        p.body = std::move(other.spareBodies.back());
        other.spareBodies.pop_back();
    } else {
        p.body.reserve(Link::kBodyBytesAhead);
    }
    p.body.assign(body.begin(), body.end());
    return true;
}

// Each flag is cleared before its event, so a handler that sets it again is heard rather than
// wiped out. Messages come last, after the events that announce the room.
void MemoryRooms::Poll(double now) {
    Link::Side& me = link_->sides[side_];
    me.now = now;
    if (me.vanished) return;
    if (me.createdPending) {
        me.createdPending = false;
        roomCreatedEvent.Raise(RoomStatus::Ok);
    }
    if (me.pairedPending) {
        me.pairedPending = false;
        waitingRoomCompletedEvent.Raise(true);
        joinedRoomEvent.Raise(RoomStatus::Ok);
        connectedToRoomEvent.Raise();
        roomConnectedEvent.Raise(RoomStatus::Ok);
    }
    if (me.inboxPending) {
        me.inboxPending = false;
        invitationInboxCompletedEvent.Raise(false);
    }
    if (me.invitationFailedPending) {
        me.invitationFailedPending = false;
        joinedRoomEvent.Raise(RoomStatus::InvalidInvitation);
    }
    if (!me.invitations.empty()) {
        // Moved out first, since a handler may bring in another invitation while this loop runs.
        auto ids = std::move(me.invitations);
        me.invitations.clear();
        for (const std::string& id : ids) invitationReceivedEvent.Raise(id);
    }
    Deliver(now);
}

void MemoryRooms::Deliver(double now) {
    Link::Side& me = link_->sides[side_];
    // The packets due now leave the inbox in order, the rest keep theirs; the lists and the bodies'
    // buffers are kept (a handler that polls again makes lists of its own).
    std::vector<Link::Packet> due;
    due.swap(me.due);
    due.clear();
    // Counts the packets kept so far, which close up towards the front. If A is due and B is not,
    // B moves from index 1 to 0 and the resize cuts the list to one.
    size_t waiting = 0;
    for (size_t i = 0; i < me.inbox.size(); ++i) {
        if (me.inbox[i].at <= now)
            due.push_back(std::move(me.inbox[i]));
        else if (waiting++ != i)
            me.inbox[waiting - 1] = std::move(me.inbox[i]);
    }
    me.inbox.resize(waiting);
    std::sort(due.begin(), due.end(), [](const Link::Packet& a, const Link::Packet& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    const std::string other = IdOf(1 - side_);
    for (const Link::Packet& p : due) {
        // The rest of the due packets are then discarded, though their buffers still go back to
        // the spares below.
        if (link_->sides[side_].state != RoomState::Connected) break;  // a handler left the room
        if (!p.left) {
            messageReceivedEvent.Raise(other, std::span<const uint8_t>(p.body));
            continue;
        }
        // Set before the event, so a handler can ask for a new match at once.
        me.state = RoomState::Idle;
        participantLeftEvent.Raise(other);
    }
    // Leave notices carry no buffer, and the capacity test keeps them from filling the spares with
    // empty ones.
    for (Link::Packet& p : due)
        if (p.body.capacity() > 0) {
            p.body.clear();
            me.spareBodies.push_back(std::move(p.body));
        }
    due.swap(me.due);
    if (me.state != RoomState::Connected || !link_->sides[1 - side_].vanished) return;
    // Silence is timed from the first Poll that notices it, not from the vanishing itself. First
    // noticed at 10.0 with a timeout of 2, the loss is reported by the first Poll at 12.0 or
    // later.
    if (me.otherSilentSince < 0.0) me.otherSilentSince = now;
    if (now - me.otherSilentSince < link_->settings.peerTimeoutSeconds) return;
    me.state = RoomState::Idle;
    peerLostEvent.Raise(other);
}

}  // namespace cs
