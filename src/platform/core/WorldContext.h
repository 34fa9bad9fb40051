#pragma once
// What one world owns beside its objects: typed slots on which every layer hangs its per-world state
// (the clock, input, screen, render settings, caches of scene singletons...) and the listener lists
// of events. The static facades (Time::deltaTime, Input::GetTouch, ...) resolve through the context
// of the current world.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <type_traits>
#include <vector>

#include "platform/core/Clock.h"

namespace cs {

namespace detail {
/// One address per type: the key of a type's slot.
template <class T>
inline constexpr char kSlotKey = 0;
}  // namespace detail

/// State read many times a frame (the clock, the screen, input) gets a fixed index besides its slot,
/// so a facade read is two loads: `template <> inline constexpr int kHotSlot<Screen::PerWorld> = 1;`
/// right after the type. Indices are below WorldContext::kHotSlots and unique.
template <class T>
inline constexpr int kHotSlot = -1;

class WorldContext {
public:
    WorldContext() = default;
    ~WorldContext() { Clear(); }
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    /// The context of the current world; a call with no world current is a programming error (abort).
    static WorldContext& Current() {
        if (!current_) [[unlikely]]
            NoWorld();
        return *current_;
    }
    /// The current world's context, or null outside every world (destructors of shared assets).
    static WorldContext* CurrentOrNull() { return current_; }

    /// This world's T: default-constructed on first use, destroyed with the world (newest first).
    template <class T>
    T& Get() {
        if constexpr (std::is_same_v<T, Clock>) {
            return clock;
        } else if constexpr (kHotSlot<T> >= 0) {
            static_assert(kHotSlot<T> < kHotSlots);
            if (void* p = hot_[kHotSlot<T>]) [[likely]]
                return *static_cast<T*>(p);
            T& made = GetAt<T>(&detail::kSlotKey<T>);
            hot_[kHotSlot<T>] = &made;
            return made;
        } else {
            return GetAt<T>(&detail::kSlotKey<T>);
        }
    }
    /// This world's T when it exists (never creates it).
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindSlot(&detail::kSlotKey<T>));
    }
    /// A T keyed by an address rather than by its type (one per static facade object).
    template <class T>
    T& GetAt(const void* key) {
        if (void* p = FindSlot(key)) [[likely]]
            return *static_cast<T*>(p);
        return Make<T>(key);
    }
    template <class T>
    T* FindAt(const void* key) const {
        return static_cast<T*>(FindSlot(key));
    }

    static constexpr int kHotSlots = 8;

    /// The world's clock (Time's values).
    Clock clock;

    /// Destroys every slot, newest first (the world calls it after its objects are gone).
    void Clear();

    /// Listener list of event `id` in this world (null until something subscribed here).
    void* FindEventList(uint32_t id) const {
        auto it = events_.find(id);
        return it == events_.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<void> SharedEventList(uint32_t id) const {
        auto it = events_.find(id);
        return it == events_.end() ? nullptr : it->second;
    }
    void SetEventList(uint32_t id, std::shared_ptr<void> list) { events_[id] = std::move(list); }
    void EraseEventList(uint32_t id) { events_.erase(id); }

private:
    friend class Engine;
    [[noreturn]] static void NoWorld();
    /// The current world's context: kept by Engine beside its current world, read by every facade.
    static inline WorldContext* current_ = nullptr;

    struct Slot {
        const void* key;
        void* value;
        void (*destroy)(void*);
    };
    template <class T>
    [[gnu::noinline]] T& Make(const void* key) {
        T* made = new T();
        slots_.push_back({key, made, [](void* p) { delete static_cast<T*>(p); }});
        Index(key, made);
        return *made;
    }
    /// The value of key's slot through the index: open addressing by the key's address, probed
    /// linearly; an entry whose slot is gone keeps its key with a null value until the index is rebuilt.
    void* FindSlot(const void* key) const {
        if (index_.empty()) [[unlikely]]
            return nullptr;
        const size_t mask = index_.size() - 1;
        for (size_t i = IndexHome(key);; i = (i + 1) & mask) {
            const IndexEntry& e = index_[i];
            if (e.key == key) return e.value;
            if (!e.key) return nullptr;
        }
    }
    size_t IndexHome(const void* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> indexShift_);
    }
    void Index(const void* key, void* value);
    void Insert(const void* key, void* value);
    void Unindex(const void* key);

    struct IndexEntry {
        const void* key;
        void* value;
    };
    void* hot_[kHotSlots] = {};
    /// Every slot in the order made (Clear takes them down newest first).
    std::vector<Slot> slots_;
    /// The slots by key: a power of two long, at most half full (unindexed entries counted).
    std::vector<IndexEntry> index_;
    size_t indexUsed_ = 0;
    int indexShift_ = 64;
    std::unordered_map<uint32_t, std::shared_ptr<void>> events_;
};

}  // namespace cs
