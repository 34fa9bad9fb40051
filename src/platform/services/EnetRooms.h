#pragma once
// Rooms through a room server over ENet: the courtside-rooms program, or the one this client
// starts in-process when asked to host. Serviced on the main thread by Poll, which is where every
// notification is raised; the message handlers only queue.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/RoomHost.h"
#include "platform/services/RoomProtocol.h"
#include "platform/services/Rooms.h"

struct _ENetHost;
struct _ENetPeer;

namespace cs {

struct EnetRoomsSettings {
    std::string host = "127.0.0.1";           ///< the room server's IP address or host name
    uint16_t port = roomwire::kDefaultPort;
    double connectTimeoutSeconds = 5.0;       ///< no answer by then: the server is unreachable
    uint32_t peerTimeoutMs = 12000;           ///< a server silent this long is lost (a lossy link's gaps are shorter)
};

class EnetRooms : public Rooms {
public:
    explicit EnetRooms(EnetRoomsSettings settings = {});
    ~EnetRooms() override;
    EnetRooms(const EnetRooms&) = delete;
    EnetRooms& operator=(const EnetRooms&) = delete;

    /// Starts a room server in this process on port (0: a free one) and points this client at it.
    /// The server listens on bindAddress (empty: every interface, so the LAN can use it too).
    bool StartHosting(uint16_t port, std::string& error, const std::string& bindAddress = {});
    bool hosting() const { return host_ && host_->running(); }
    const EnetRoomsSettings& settings() const { return settings_; }

    void ShowPlayerSelector(int minOpponents, int maxOpponents, int variant) override;
    void ShowInvitationInbox() override;
    void AcceptInvitation(const std::string& invitationId) override;
    void Leave() override;
    bool SendReliableToAll(std::span<const uint8_t> body) override;
    bool SendUnreliableToAll(std::span<const uint8_t> body) override;
    void Poll(double now) override;
    void Shutdown() override;
    RoomState state() const override { return state_; }
    std::string localParticipantId() const override { return localId_; }
    std::string otherParticipantId() const override { return otherId_; }

private:
    enum class Link { Offline, Connecting, Online };
    bool Connect();
    void Disconnect();
    void SendJoin();
    bool Send(uint8_t channel, std::span<const uint8_t> body);
    void Received(const uint8_t* data, size_t n);
    void LostServer(uint32_t reason);
    void GiveUpConnecting();
    void Inbox();

    EnetRoomsSettings settings_;
    std::unique_ptr<RoomHost> host_;
    _ENetHost* client_ = nullptr;
    _ENetPeer* server_ = nullptr;
    Link link_ = Link::Offline;
    RoomState state_ = RoomState::Idle;
    int variant_ = 0;
    double now_ = 0.0;
    double connectStarted_ = 0.0;
    bool inboxPending_ = false;
    bool invitationPending_ = false;
    bool createFailedPending_ = false;
    std::string localId_;
    std::string otherId_;
    std::vector<uint8_t> packet_;
};

}  // namespace cs
