#include "online/PacketQueue.h"

#include <algorithm>
#include <utility>

namespace cs {

namespace {
/// Bodies the ring holds before it grows, and the room each buffer has from the start: every body of
/// a match fits.
constexpr size_t kInitialSlots = 16;
constexpr size_t kInitialBodyBytes = 256;
}  // namespace

PacketQueue::PacketQueue() : slots_(kInitialSlots) {
    for (QueuedPacket& slot : slots_) slot.bytes.reserve(kInitialBodyBytes);
}

void PacketQueue::Push(std::span<const uint8_t> body, double arrivedAt) {
    if (count_ == slots_.size()) Grow();
    QueuedPacket& slot = slots_[(head_ + count_) % slots_.size()];
    slot.bytes.assign(body.begin(), body.end());
    slot.arrivedAt = arrivedAt;
    ++count_;
}

bool PacketQueue::Pop(QueuedPacket& out) {
    if (count_ == 0) return false;
    QueuedPacket& slot = slots_[head_];
    std::swap(out.bytes, slot.bytes);
    out.arrivedAt = slot.arrivedAt;
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
}

void PacketQueue::Grow() {
    // Oldest first from the start of the ring, then as many empty slots again.
    std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
    head_ = 0;
    slots_.resize(slots_.size() * 2);
}

}  // namespace cs
