#include "platform/core/WorldContext.h"

namespace cs {

void WorldContext::Clear() {
    // A slot's destructor may still read another slot: take them down one at a time, newest first.
    for (void*& p : hot_) p = nullptr;
    while (!slots_.empty()) {
        Slot s = slots_.back();
        slots_.pop_back();
        s.destroy(s.value);
    }
    clock = {};
    auto lists = std::move(events_);
    events_.clear();
    lists.clear();
}

}  // namespace cs
