#pragma once
// Which pairs of colliders may touch: the 32x32 layer matrix, ignored collider pairs, and the rules
// for bodies, triggers and controllers. Asked by Bullet for every pair each step (so switches take
// effect at once) and by the queries.
#include <cstdint>
#include <vector>

class btCollisionObject;

namespace cs {

class Collider;
struct ColliderState;

class CollisionFilter {
public:
    CollisionFilter();

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetIgnored(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    /// Forgets every ignored pair naming the collider (it is being destroyed).
    void Forget(const Collider* c);

    /// Whether two Bullet objects may touch at all: some pair of their colliders may.
    bool WantsContact(const btCollisionObject* a, const btCollisionObject* b) const;
    /// Whether two colliders, parts of bodies or objects of their own, may touch: each by its own layer.
    bool WantsPair(const ColliderState& a, const ColliderState& b) const;

private:
    bool AllPairsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    uint32_t layerMatrix_[32];
    std::vector<uint64_t> ignored_;  ///< pair keys, sorted: switching a pair allocates nothing once grown
};

}  // namespace cs
