#pragma once
// A room endpoint whose world started at another moment than its peer's: it polls the endpoint it
// wraps on the link's shared timeline (its own clock minus the skew), so two worlds whose real clocks
// differ still see the link's delays as they are. It also counts what this side sends. Make it with
// its world current.
#include <memory>
#include <vector>

#include "platform/services/Rooms.h"

namespace cs::test {

class SkewedRooms : public Rooms {
public:
    SkewedRooms(std::unique_ptr<Rooms> inner, double skewSeconds) : inner_(std::move(inner)), skew_(skewSeconds) {
        Rooms& in = *inner_;
        subs_.emplace_back(in.roomCreatedEvent, [this](RoomStatus s) { roomCreatedEvent.Raise(s); });
        subs_.emplace_back(in.joinedRoomEvent, [this](RoomStatus s) { joinedRoomEvent.Raise(s); });
        subs_.emplace_back(in.roomConnectedEvent, [this](RoomStatus s) { roomConnectedEvent.Raise(s); });
        subs_.emplace_back(in.connectedToRoomEvent, [this] { connectedToRoomEvent.Raise(); });
        subs_.emplace_back(in.waitingRoomCompletedEvent, [this](bool v) { waitingRoomCompletedEvent.Raise(v); });
        subs_.emplace_back(in.invitationReceivedEvent,
                           [this](const std::string& id) { invitationReceivedEvent.Raise(id); });
        subs_.emplace_back(in.invitationInboxCompletedEvent, [this](bool v) { invitationInboxCompletedEvent.Raise(v); });
        subs_.emplace_back(in.messageReceivedEvent, [this](const std::string& from, std::span<const uint8_t> body) {
            messageReceivedEvent.Raise(from, body);
        });
        subs_.emplace_back(in.participantLeftEvent, [this](const std::string& id) { participantLeftEvent.Raise(id); });
        subs_.emplace_back(in.peerLostEvent, [this](const std::string& id) { peerLostEvent.Raise(id); });
    }

    void ShowPlayerSelector(int minOpponents, int maxOpponents, int variant) override {
        inner_->ShowPlayerSelector(minOpponents, maxOpponents, variant);
    }
    void ShowInvitationInbox() override { inner_->ShowInvitationInbox(); }
    void AcceptInvitation(const std::string& id) override { inner_->AcceptInvitation(id); }
    void Leave() override { inner_->Leave(); }
    bool SendReliableToAll(std::span<const uint8_t> body) override {
        Count(body);
        return inner_->SendReliableToAll(body);
    }
    bool SendUnreliableToAll(std::span<const uint8_t> body) override {
        Count(body);
        return inner_->SendUnreliableToAll(body);
    }
    void Poll(double now) override { inner_->Poll(now - skew_); }
    void Shutdown() override { inner_->Shutdown(); }
    RoomState state() const override { return inner_->state(); }
    std::string localParticipantId() const override { return inner_->localParticipantId(); }
    std::string otherParticipantId() const override { return inner_->otherParticipantId(); }

    /// Message bodies sent and their bytes, both channels.
    size_t messagesSent = 0, bytesSent = 0;

private:
    void Count(std::span<const uint8_t> body) {
        ++messagesSent;
        bytesSent += body.size();
    }

    std::unique_ptr<Rooms> inner_;
    double skew_ = 0.0;
    std::vector<Subscription> subs_;
};

}  // namespace cs::test
