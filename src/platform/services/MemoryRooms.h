#pragma once
// Two room endpoints joined by memory, for tests and for two worlds in one process. The link can
// lose, delay and reorder unreliable messages; reliable ones always arrive, in order, a lost try
// only costing a resend delay. A side can vanish without a word; the other reports it lost.
// Delivery times are in the seconds each side passes to Poll, so runs repeat exactly.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/Rooms.h"

namespace cs {

struct MemoryRoomSettings {
    float lossPercent = 0.0f;          ///< unreliable: chance a message is lost; reliable: chance a try is
    float delaySeconds = 0.0f;         ///< one-way delay of every message
    float jitterSeconds = 0.0f;        ///< up to this much more, drawn per message
    float reorderPercent = 0.0f;       ///< unreliable: chance a message is held back behind later ones
    float reorderHoldSeconds = 0.05f;  ///< how long a held-back message waits
    float resendSeconds = 0.1f;        ///< reliable: what each lost try adds
    float peerTimeoutSeconds = 2.0f;   ///< silence after which a vanished peer is reported lost
    bool unreliableOnly = false;       ///< loss and jitter hit only the unreliable channel (reliable: the plain delay)
    uint32_t seed = 1;
};

class MemoryRooms : public Rooms {
public:
    struct Link;
    MemoryRooms(std::shared_ptr<Link> link, int side);
    ~MemoryRooms() override;

    /// Two endpoints of one new link.
    static std::pair<std::unique_ptr<MemoryRooms>, std::unique_ptr<MemoryRooms>> CreatePair(
        MemoryRoomSettings settings = {});

    /// This side disappears: it sends and hears nothing more, and the other side reports it lost.
    void Vanish();
    /// An invitation reaches this side (its id is the other side's; accepting it joins the room).
    void ReceiveInvitation(const std::string& invitationId);
    /// Changes the link's loss, delay and reorder settings for messages sent from now on.
    void SetLinkSettings(const MemoryRoomSettings& settings);

    void ShowPlayerSelector(int minOpponents, int maxOpponents, int variant) override;
    void ShowInvitationInbox() override;
    void AcceptInvitation(const std::string& invitationId) override;
    void Leave() override;
    bool SendReliableToAll(std::span<const uint8_t> body) override;
    bool SendUnreliableToAll(std::span<const uint8_t> body) override;
    void Poll(double now) override;
    RoomState state() const override;
    std::string localParticipantId() const override;
    std::string otherParticipantId() const override;

private:
    bool Send(std::span<const uint8_t> body, bool reliable);
    void Deliver(double now);

    std::shared_ptr<Link> link_;
    int side_ = 0;
};

}  // namespace cs
