#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"

namespace cs {

class PhysicsWorld;

/// A sphere the cloth collides with (second empty), or the tapered capsule around two spheres.
struct ClothSphereColliderPair {
    Ref<SphereCollider> first;
    Ref<SphereCollider> second;

    ClothSphereColliderPair() = default;
    ClothSphereColliderPair(SphereCollider* a, SphereCollider* b = nullptr) : first(a), second(b) {}
    static void Describe(Fields<ClothSphereColliderPair>& f) {
        f.Add("first", &ClothSphereColliderPair::first).Add("second", &ClothSphereColliderPair::second);
    }
};

/// Simulates the mesh of its object's MeshFilter as cloth on a Bullet soft body and draws it
/// through that mesh (the filter's own copy). The vertices on the mesh's top edge (its highest
/// local y, a net's rim) hold still and move with the object; the rest hang under gravity, held by
/// links along the triangles' edges, and are pushed out of the listed sphere colliders (and
/// nothing else). The simulation steps with the physics; it takes its mesh when enabled.
class Cloth : public Behaviour {
    CS_COMPONENT(Cloth, Behaviour)
public:
    static void Describe(Fields<Cloth>& f);

    float stretchingStiffness = 1.0f;  ///< 0..1: how firmly the edges keep their length
    float bendingStiffness = 0.5f;     ///< 0..1: how firmly the cloth resists folding
    float damping = 0.1f;              ///< 0..1: share of speed lost per step
    bool useGravity = true;

    /// The colliders the cloth collides with, read and written as a whole.
    std::vector<ClothSphereColliderPair> sphereColliders() const { return sphereColliders_; }
    /// Copies into the list's own storage, which allocates only when the list outgrows it.
    void SetSphereColliders(const std::vector<ClothSphereColliderPair>& pairs) {
        if (&pairs != &sphereColliders_) sphereColliders_.assign(pairs.begin(), pairs.end());
    }
    const std::vector<ClothSphereColliderPair>& sphereColliderList() const { return sphereColliders_; }
    /// Room for n pairs in the list, and for their contacts once the cloth next steps.
    void ReserveSphereColliders(size_t n) { sphereColliders_.reserve(n); }

    /// Makes the distance field the cloth samples around a sphere of the collider's size now (before
    /// play), rather than cell by cell in play as the sphere first meets it.
    void MakeFieldAhead(const SphereCollider& sphere);

    /// True while the cloth rests and is not simulated: every part nearly still, its object
    /// unmoved, its gravity unchanged and none of its spheres near. Any of those wakes it.
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ClothSphereColliderPair> sphereColliders_;
    PhysicsWorld* world_ = nullptr;
    PhysicsHandle handle_;
};

}  // namespace cs
