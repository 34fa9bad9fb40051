#pragma once
// The received message bodies waiting for their receivers, oldest first, each with the real time it
// arrived at the room client. A ring of kept buffers: once warm, a body is queued and handled
// without allocating.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cs {

struct QueuedPacket {
    std::vector<uint8_t> bytes;
    /// Real seconds since start-up when the room client handed the body over.
    double arrivedAt = 0.0;
};

class PacketQueue {
public:
    PacketQueue();

    void Push(std::span<const uint8_t> body, double arrivedAt);
    /// Moves the oldest body into out (out's old buffer takes its place in the ring); false when empty.
    bool Pop(QueuedPacket& out);
    void clear() { head_ = count_ = 0; }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

private:
    void Grow();

    std::vector<QueuedPacket> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace cs
