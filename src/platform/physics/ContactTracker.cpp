/*
 * Turns Bullet's contact manifolds into one record per touching collider pair and reports how that
 * set changed since the step before. Gather must run first: it moves the current list to
 * previous_, collects the new pairs through a hash index and sorts them by key. Dispatch then
 * walks both sorted lists side by side to list enter, stay and exit events, and delivers each one
 * to both sides, with velocity, impulse and normals turned to suit the receiver.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

namespace {
constexpr float kTouchDistance = 0.01f;  ///< contact points further apart than this do not count as touching

GameObject* ReceiverOf(Collider* c) {
    Rigidbody* b = c->attachedRigidbody();
    return b ? b->gameObject() : c->gameObject();
}
}  // namespace

ContactTracker::ContactTracker() {
    contacts_.reserve(256);
    previous_.reserve(256);
    events_.reserve(512);
    // The size must stay a power of two, because Find wraps its probes with size minus one as a
    // mask.
    index_.resize(1024);
}

// Probes onward from the key's hashed slot until it meets the key or a slot from an earlier step,
// which is where a new contact goes. The returned reference holds only until the next Find, since
// adding a contact can move the array.
ContactTracker::Contact& ContactTracker::Find(uint64_t key) {
    if (contacts_.size() * 2 >= index_.size()) {  // keep the index at most half full
        // At 512 contacts the 1024 slots become 2048. Blank slots carry step 0, which step_ never
        // equals after Gather has advanced it, so they read as empty while the contacts are placed
        // again under the new mask.
        index_.assign(index_.size() * 2, Slot{});
        const size_t mask = index_.size() - 1;
        for (size_t i = 0; i < contacts_.size(); ++i) {
            size_t at = static_cast<size_t>(contacts_[i].key * 0x9E3779B97F4A7C15ull >> 32) & mask;
            while (index_[at].step == step_) at = (at + 1) & mask;
            index_[at] = {contacts_[i].key, step_, static_cast<int>(i)};
        }
    }
    const size_t mask = index_.size() - 1;
    size_t at = static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 32) & mask;
    for (; index_[at].step == step_; at = (at + 1) & mask)
        if (index_[at].key == key) return contacts_[static_cast<size_t>(index_[at].contact)];
    index_[at] = {key, step_, static_cast<int>(contacts_.size())};
    contacts_.emplace_back();
    contacts_.back().key = key;
    return contacts_.back();
}

void ContactTracker::Gather(btDispatcher& d, const PhysicsRegistry& registry) {
    // Swapping keeps the storage of both lists and leaves the last step's contacts, already
    // sorted, for Dispatch.
    std::swap(previous_, contacts_);
    contacts_.clear();
    if (++step_ == 0) {  // the step counter wrapped: forget every slot
        index_.assign(index_.size(), Slot{});
        step_ = 1;
    }
    const int manifolds = d.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = d.getManifoldByIndexInternal(m);
        const int n = pm->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = pm->getBody0();
        const btCollisionObject* ob = pm->getBody1();
        const bool trigger = IsTriggerKind(KindOf(oa)) || IsTriggerKind(KindOf(ob));
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = pm->getContactPoint(i);
            // At a distance of 0.005 two solids count as touching, but a trigger pair does not: it
            // needs 0 or less.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            Collider* ca = registry.ResolveCollider(oa, pt.m_index0);
            Collider* cb = registry.ResolveCollider(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
            // Putting the lower serial first gives a pair the same key whichever order Bullet
            // reports it in. The normal turns with the swap, so it still points from b towards a.
            if (ca->serial() > cb->serial()) {
                std::swap(ca, cb);
                normal = -normal;
            }
            const size_t before = contacts_.size();
            Contact& c = Find(ColliderPairKey(ca->serial(), cb->serial()));
            // These are set once per pair; further points, even from another manifold, add only
            // impulse and contact points.
            if (contacts_.size() != before) {
                c.a = ca;
                c.b = cb;
                c.trigger = trigger;
                if (!trigger) c.relativeVelocity = registry.VelocityOf(cb) - registry.VelocityOf(ca);
            }
            if (trigger) continue;  // a trigger's callbacks carry no velocity, impulse or points
            c.impulse += normal * pt.getAppliedImpulse();
            // Points past the limit are dropped, though their impulse has already been added.
            if (c.pointCount < Collision::kMaxContacts) {
                ContactPoint& p = c.points[c.pointCount++];
                p.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                p.normal = normal;
                p.separation = pt.getDistance();
            }
        }
    }
    // Dispatch relies on key order. Sorting leaves the positions in index_ out of date, so Find
    // must not be used again before the next Gather advances the step.
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

void ContactTracker::Dispatch() {
    events_.clear();
    size_t i = 0, j = 0;
    // Merges the two lists by key: with 3 and 7 now and 3 and 5 before, 3 becomes a stay, 5 an
    // exit and 7 an enter.
    while (i < contacts_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < contacts_.size() && contacts_[i].key < previous_[j].key)) {
            events_.push_back({Event::Enter, static_cast<int>(i++), false});
        } else if (i == contacts_.size() || previous_[j].key < contacts_[i].key) {
            events_.push_back({Event::Exit, static_cast<int>(j++), true});
        } else {
            events_.push_back({Event::Stay, static_cast<int>(i++), false});
            ++j;
        }
    }
    for (const Event& e : events_) {
        const Contact& c = e.fromPrevious ? previous_[e.contact] : contacts_[e.contact];
        Deliver(c, e.kind, true);
        Deliver(c, e.kind, false);
    }
}

void ContactTracker::Deliver(const Contact& c, Event::Kind kind, bool sideA) {
    Collider* self = sideA ? c.a.get() : c.b.get();
    Collider* other = sideA ? c.b.get() : c.a.get();
    if (!self || !other) return;
    if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;  // no exits for colliders switched off
    GameObject* receiver = ReceiverOf(self);
    const auto& comps = receiver->components();
    const Moment stay = c.trigger ? Moment::TriggerStay : Moment::CollisionStay;
    // Tested before the Collision is filled in, so a lasting contact without listeners costs
    // little.
    if (kind == Event::Stay && std::none_of(comps.begin(), comps.end(), [stay](const Component* k) {
            return k->isActiveAndEnabled() && k->Type().HasMoment(stay);
        }))
        return;  // nobody on the receiver listens to stays
    Collision col;
    if (!c.trigger) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        // The stored values suit side a. Negating them for side b keeps the velocity as the other
        // collider's minus the receiver's own, and turns the impulse and normals towards the
        // receiver.
        col.relativeVelocity = sideA ? c.relativeVelocity : -c.relativeVelocity;
        col.impulse = sideA ? c.impulse : -c.impulse;
        col.contactCount = c.pointCount;
        for (int k = 0; k < c.pointCount; ++k) {
            col.contacts[k] = c.points[k];
            if (!sideA) col.contacts[k].normal = -col.contacts[k].normal;
            col.contacts[k].thisCollider = self;
            col.contacts[k].otherCollider = other;
        }
    }
    // A callback may destroy either collider or disable a later component, so both are tested
    // again before each call.
    const Ref<Collider> selfRef(self), otherRef(other);
    for (size_t k = 0; k < comps.size(); ++k) {
        Component* target = comps[k];
        if (!target->isActiveAndEnabled()) continue;
        if (!selfRef || !otherRef) return;
        if (kind == Event::Stay && !target->Type().HasMoment(stay)) continue;
        if (c.trigger) {
            switch (kind) {
                case Event::Enter: target->OnTriggerEnter(other); break;
                case Event::Stay: target->OnTriggerStay(other); break;
                case Event::Exit: target->OnTriggerExit(other); break;
            }
        } else {
            switch (kind) {
                case Event::Enter: target->OnCollisionEnter(col); break;
                case Event::Stay: target->OnCollisionStay(col); break;
                case Event::Exit: target->OnCollisionExit(col); break;
            }
        }
    }
}

}  // namespace cs
