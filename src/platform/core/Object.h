#pragma once
// Base of engine objects and the handles that refer to them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace cs {

class Object;

/// Slot table behind every handle. Serials are unique for the life of the process, so a handle of a
/// destroyed object never matches the object that reuses its slot, even in a later world.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t serial = 0;
    };
    uint32_t Add(Object* o, uint32_t& serialOut);
    void Remove(uint32_t index);
    Object* Get(uint32_t index, uint32_t serial) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.serial == serial ? s.object : nullptr;
    }
    size_t LiveCount() const { return slots_.size() - free_.size() - 1; }

    ObjectTable() { slots_.push_back({}); }  // slot 0 is the null handle

private:
    friend class Engine;
    friend ObjectTable* CurrentObjectTableOrNull();
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    static inline ObjectTable* current_ = nullptr;  ///< the current world's table, kept by Engine
};

/// The table of the current world (set by World).
ObjectTable& CurrentObjectTable();
/// The table of the current world, or null outside every world (read by every handle).
inline ObjectTable* CurrentObjectTableOrNull() { return ObjectTable::current_; }
/// The next process-unique serial (objects, events): never zero, never repeated.
uint32_t NextSerial();

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A game object's own name; a component's is the name of the object it is on.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string n) = 0;
    /// Unique id of this object for the life of the process.
    uint32_t GetInstanceID() const { return serial_; }
    uint32_t slot() const { return slot_; }
    uint32_t serial() const { return serial_; }
    /// True once Destroy has been asked for (the object still lives until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
    bool destroyRequested_ = false;
};

/// Handle to an engine object: reads as null once the object is destroyed. Keep these across frames,
/// never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->slot();
            serial_ = p->serial();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : slot_(o.slot_), serial_(o.serial_) {}

    T* get() const {
        if (!serial_) return nullptr;
        ObjectTable* table = CurrentObjectTableOrNull();
        Object* o = table ? table->Get(slot_, serial_) : nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    /// The same target as another type when it is one (dynamic check).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }
    uint32_t serial() const { return serial_; }
    void Reset() { slot_ = serial_ = 0; }

private:
    template <class U>
    friend class Ref;
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace cs
