#pragma once
// Internal to the physics layer: this step's touching collider pairs, compared with the last
// step's, become Enter/Stay/Exit callbacks on the components of each side's body object (or
// collider object).
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"

class btDispatcher;

namespace cs {

class PhysicsRegistry;

class ContactTracker {
public:
    ContactTracker();
    /// Reads the touching pairs of the step just taken from the dispatcher's manifolds.
    void Gather(btDispatcher& dispatcher, const PhysicsRegistry& registry);
    /// Sends the callbacks for what began, lasted and ended since the previous step.
    void Dispatch();
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        uint64_t key = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        Vector3 relativeVelocity;  ///< b's velocity minus a's
        Vector3 impulse;
        ContactPoint points[Collision::kMaxContacts];
        int pointCount = 0;
    };
    struct Event {
        enum Kind : uint8_t { Enter, Stay, Exit } kind;
        int contact;        ///< index into the list the event reads
        bool fromPrevious;  ///< exits read the previous list
    };
    /// This step's contact of the pair, added when new (an open-addressed index over contacts_).
    Contact& Find(uint64_t key);
    void Deliver(const Contact& c, Event::Kind kind, bool sideA);

    struct Slot {
        uint64_t key = 0;
        uint32_t step = 0;  ///< the Gather that filled the slot; older slots count as empty
        int contact = 0;
    };
    std::vector<Contact> contacts_, previous_;
    std::vector<Event> events_;
    std::vector<Slot> index_;
    uint32_t step_ = 0;
};

}  // namespace cs
