#pragma once
// The room server: pairs the first two clients that ask for the same game type, relays each
// room's messages between its two members on the channel they came on, and drops a client that
// sends a message over the size limit, floods it, or sends what no client sends. No address holds
// more than its share of the connections, and a client that asks for no room within a few seconds
// of connecting is dropped, so one program can't lock everyone else out. It runs as the
// courtside-rooms program or inside the game (RoomHost). Not thread-safe: one thread services it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/RoomProtocol.h"

namespace cs {

struct RoomServerSettings {
    uint16_t port = roomwire::kDefaultPort;  ///< 0 picks a free port (see RoomServer::port)
    std::string bindAddress;                 ///< empty: every interface (LAN play)
    size_t maxMessageBytes = 4096;           ///< a longer message drops its sender
    size_t maxBytesPerSecond = 64 * 1024;    ///< more than this from one client in a second drops it
    size_t maxClients = 64;
    size_t maxClientsPerAddress = 8;         ///< connections from one IP address (a LAN behind one NAT shares one)
    size_t maxWaitingPerAddress = 2;         ///< clients from one address waiting for a partner at once
    uint32_t joinTimeoutMs = 5000;           ///< a client that asks for no room in this long after connecting is dropped
    uint32_t peerTimeoutMs = 12000;          ///< a client silent this long is gone (a lossy link's gaps are shorter)
};

/// Where the server's log lines go (the platform log, or a queue when it runs on a thread).
using RoomServerLog = std::function<void(LogLevel, const std::string&)>;

class RoomServer {
public:
    RoomServer(RoomServerSettings settings, RoomServerLog log);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    /// Opens the socket; false with a message when the port can't be bound.
    bool Start(std::string& error);
    /// Handles what arrives for up to timeoutMs, then everything already waiting, and sends.
    void Service(uint32_t timeoutMs);
    /// Disconnects every client and closes the socket.
    void Stop();

    /// The bound port (the chosen one when settings asked for 0).
    uint16_t port() const { return port_; }
    size_t clientCount() const;
    size_t roomCount() const;
    size_t waitingCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    uint16_t port_ = 0;
};

}  // namespace cs
