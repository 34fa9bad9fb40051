/*
 * Decides whether two collision objects may touch by reading each into a small view of its kind,
 * collider and body, then testing in turn for a shared body, detection switches, the trigger or
 * solid rules, layers and ignored pairs. A body is judged by all its solid colliders together,
 * while the test for two given colliders uses just the layer matrix and the ignore list. Both
 * tests share that matrix, which is kept symmetric, and the sorted list of pair keys, whose order
 * the binary searches depend on.
 */
#include "platform/physics/CollisionFilter.h"

#include <algorithm>
#include <bit>
#include <span>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

namespace {

uint64_t PairKey(const Collider* a, const Collider* b) { return ColliderPairKey(a->serial(), b->serial()); }

struct ObjectView {
    ObjectKind kind = ObjectKind::None;
    const ColliderState* collider = nullptr;  ///< single collider kinds
    const BodyState* body = nullptr;          ///< body kind, or the body a trigger follows
};

// The user pointer's type follows from the kind: a BodyState for a body, a ColliderState for the
// other kinds, so the kind must be known before the cast. A trigger on a body fills both fields.
ObjectView View(const btCollisionObject* o) {
    ObjectView v;
    v.kind = KindOf(o);
    if (v.kind == ObjectKind::Body) {
        v.body = static_cast<const BodyState*>(o->getUserPointer());
    } else if (v.kind != ObjectKind::None) {
        v.collider = static_cast<const ColliderState*>(o->getUserPointer());
        if (v.kind == ObjectKind::BodyTrigger) v.body = v.collider->body;
    }
    return v;
}

int LayerOf(const ColliderState& c) { return c.owner->gameObject()->layer(); }

/// The layers the object's colliders stand on, one bit each: a body's solids each count by their own.
uint32_t LayersOf(const ObjectView& v) {
    if (v.kind != ObjectKind::Body) return 1u << LayerOf(*v.collider);
    uint32_t mask = 0;
    for (const ColliderState* c : v.body->solids) mask |= 1u << LayerOf(*c);
    return mask;
}

bool DetectsCollisions(const ObjectView& v) {
    // The body's switch also silences the triggers that follow it; a controller has a switch of
    // its own.
    if (v.body && !v.body->owner->detectCollisions()) return false;
    if (v.kind == ObjectKind::Controller) return static_cast<const CharacterController*>(v.collider->owner)->detectCollisions;
    return true;
}

/// Whether the object whose components hear this object's contacts (its body's, else its own) carries
/// a class with a trigger callback, enabled or not.
bool HearsTriggers(const ObjectView& v) {
    const GameObject* receiver = v.body ? v.body->owner->gameObject() : v.collider->owner->gameObject();
    const auto& comps = receiver->components();
    return std::any_of(comps.begin(), comps.end(), [](const Component* c) { return c->Type().hearsTriggers; });
}

// For a single collider the span points at the caller's own pointer variable, which must outlive
// the span; hence the named locals in AllPairsIgnored.
std::span<ColliderState* const> CollidersOf(const ObjectView& v, ColliderState* const& single) {
    if (v.kind == ObjectKind::Body) return v.body->solids;
    return {&single, 1};
}

}  // namespace

CollisionFilter::CollisionFilter() {
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    // A ball's trigger ignores each rim collider of both baskets: room for a pool's balls and more.
    ignored_.reserve(1024);
}

void CollisionFilter::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // Both rows are written so that the answer does not depend on the order of the two layers.
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

bool CollisionFilter::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

void CollisionFilter::SetIgnored(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const uint64_t key = PairKey(a, b);
    // One search gives both the presence test and the place where a new key keeps the list sorted.
    const auto at = std::lower_bound(ignored_.begin(), ignored_.end(), key);
    const bool present = at != ignored_.end() && *at == key;
    if (ignore && !present) ignored_.insert(at, key);
    if (!ignore && present) ignored_.erase(at);
}

bool CollisionFilter::IsIgnored(const Collider* a, const Collider* b) const {
    return !ignored_.empty() && std::binary_search(ignored_.begin(), ignored_.end(), PairKey(a, b));
}

void CollisionFilter::Forget(const Collider* c) {
    if (ignored_.empty()) return;
    const uint64_t s = c->serial();
    // A key holds one serial in each 32-bit half, and the collider may be in either.
    std::erase_if(ignored_, [s](uint64_t k) { return (k >> 32) == s || (k & 0xffffffffu) == s; });
}

bool CollisionFilter::WantsContact(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectView va = View(a), vb = View(b);
    if (va.kind == ObjectKind::None || vb.kind == ObjectKind::None) return false;
    if (va.body && va.body == vb.body) return false;  // a body never touches its own triggers
    if (!DetectsCollisions(va) || !DetectsCollisions(vb)) return false;
    if (IsTriggerKind(va.kind) || IsTriggerKind(vb.kind)) {
        if (IsStaticKind(va.kind) && IsStaticKind(vb.kind)) return false;
        if (!HearsTriggers(va) && !HearsTriggers(vb)) return false;  // an overlap nobody hears
    } else {
        // Solid contact needs at least one body that is not kinematic, so a kinematic body against
        // a static collider or a controller is turned down here.
        const bool dynA = va.kind == ObjectKind::Body && !va.body->owner->isKinematic();
        const bool dynB = vb.kind == ObjectKind::Body && !vb.body->owner->isKinematic();
        if (!dynA && !dynB) return false;
    }
    const uint32_t lb = LayersOf(vb);
    bool layersMeet = false;
    // Walks the set bits of the first mask: 0b1010 tests row 1, then la &= la - 1 leaves 0b1000
    // and row 3 is tested. One row sharing a bit with lb is enough.
    for (uint32_t la = LayersOf(va); la && !layersMeet; la &= la - 1)
        layersMeet = (layerMatrix_[std::countr_zero(la)] & lb) != 0;
    return layersMeet && !AllPairsIgnored(a, b);
}

bool CollisionFilter::AllPairsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored_.empty()) return false;
    const ObjectView va = View(a), vb = View(b);
    ColliderState* const sa = const_cast<ColliderState*>(va.collider);
    ColliderState* const sb = const_cast<ColliderState*>(vb.collider);
    const auto la = CollidersOf(va, sa), lb = CollidersOf(vb, sb);
    // Without this, a body with no solids would skip the loops and count as fully ignored.
    if (la.empty() || lb.empty()) return false;
    for (const ColliderState* x : la)
        for (const ColliderState* y : lb)
            if (!IsIgnored(x->owner, y->owner)) return false;
    return true;
}

bool CollisionFilter::WantsPair(const ColliderState& a, const ColliderState& b) const {
    return LayersCollide(LayerOf(a), LayerOf(b)) && !IsIgnored(a.owner, b.owner);
}

}  // namespace cs
