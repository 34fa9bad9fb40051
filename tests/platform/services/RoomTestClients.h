#pragma once
// Helpers of the room tests: a pump that services room clients until something happens (bounded
// by a deadline), and a raw ENet client that speaks the room wire by hand, so tests can send what
// the real client never would and vanish without a word.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/services/RoomProtocol.h"
#include "platform/services/Rooms.h"

namespace cs::test {

/// Seconds since the first call: the clock the tests give Rooms::Poll.
inline double Seconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RawRoomClient {
public:
    ~RawRoomClient() {
        if (host_) enet_host_destroy(host_);
    }
    /// from: the loopback address to send from (127.0.0.2, say: another machine to the server).
    bool Connect(uint16_t port, const char* from = nullptr) {
        enet_initialize();
        ENetAddress source{};
        if (from) enet_address_set_host_ip(&source, from);
        host_ = enet_host_create(from ? &source : nullptr, 1, roomwire::kChannels, 0, 0);
        if (!host_) return false;
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, roomwire::kChannels, 0);
        return peer_ != nullptr;
    }
    void Send(std::vector<uint8_t> bytes, uint8_t channel = roomwire::kReliableChannel) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                           channel == roomwire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer_, channel, p) != 0) enet_packet_destroy(p);
    }
    void Join(int variant) {
        std::vector<uint8_t> m(5);
        m[0] = roomwire::kJoin;
        roomwire::PutU32(m.data() + 1, static_cast<uint32_t>(variant));
        Send(m);
    }
    void Relay(size_t bodyBytes, uint8_t channel = roomwire::kReliableChannel) {
        std::vector<uint8_t> m(bodyBytes + 1, 0x5A);
        m[0] = roomwire::kRelay;
        Send(m, channel);
    }
    /// Services the connection once; records what the server says.
    void Service() {
        if (!host_) return;
        ENetEvent ev;
        while (enet_host_service(host_, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
                disconnectReason = ev.data;
            }
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                if (ev.packet->dataLength > 0) ops.push_back(ev.packet->data[0]);
                enet_packet_destroy(ev.packet);
            }
        }
        enet_host_flush(host_);
    }
    /// Disappears without telling anyone: the host goes, no disconnect is sent.
    void Vanish() {
        enet_host_destroy(host_);
        host_ = nullptr;
    }
    bool Saw(uint8_t op) const { return std::find(ops.begin(), ops.end(), op) != ops.end(); }

    bool connected = false;
    bool disconnected = false;
    uint32_t disconnectReason = 0;
    std::vector<uint8_t> ops;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

/// Polls the rooms and services the raw clients until done() or the deadline; true when done.
inline bool PumpUntil(const std::function<bool()>& done, std::vector<Rooms*> rooms,
                      std::vector<RawRoomClient*> raws = {}, double seconds = 8.0) {
    const double deadline = Seconds() + seconds;
    while (Seconds() < deadline) {
        for (Rooms* r : rooms) r->Poll(Seconds());
        for (RawRoomClient* c : raws) c->Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace cs::test
