#include "platform/core/WorldContext.h"

#include <bit>

namespace cs {

void WorldContext::Clear() {
    // A slot's destructor may still read another slot: take them down one at a time, newest first.
    for (void*& p : hot_) p = nullptr;
    while (!slots_.empty()) {
        Slot s = slots_.back();
        slots_.pop_back();
        Unindex(s.key);
        s.destroy(s.value);
    }
    index_.clear();
    indexUsed_ = 0;
    clock = {};
    auto lists = std::move(events_);
    events_.clear();
    lists.clear();
}

void WorldContext::Index(const void* key, void* value) {
    if (2 * (indexUsed_ + 1) > index_.size()) {
        // Rebuilt from the live slots (key's among them), which also drops the unindexed entries.
        size_t size = 64;
        while (2 * (slots_.size() + 1) > size) size *= 2;
        index_.assign(size, IndexEntry{nullptr, nullptr});
        indexShift_ = 64 - std::countr_zero(size);
        indexUsed_ = 0;
        for (const Slot& s : slots_) Insert(s.key, s.value);
    }
    Insert(key, value);
}

void WorldContext::Insert(const void* key, void* value) {
    const size_t mask = index_.size() - 1;
    for (size_t i = IndexHome(key);; i = (i + 1) & mask) {
        IndexEntry& e = index_[i];
        if (e.key == key) {
            e.value = value;
            return;
        }
        if (!e.key) {
            e = {key, value};
            ++indexUsed_;
            return;
        }
    }
}

void WorldContext::Unindex(const void* key) {
    if (index_.empty()) return;
    const size_t mask = index_.size() - 1;
    for (size_t i = IndexHome(key); index_[i].key; i = (i + 1) & mask)
        if (index_[i].key == key) {
            index_[i].value = nullptr;
            return;
        }
}

}  // namespace cs
