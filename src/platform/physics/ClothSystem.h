#pragma once
// Internal to the physics layer: the world's cloths, each a Bullet soft body built from its
// object's mesh, stepped after the bodies and written back into that mesh.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsState.h"

namespace cs {

class Cloth;
class SphereCollider;
struct ClothField;
struct ClothState;

class ClothSystem {
public:
    ClothSystem();
    ~ClothSystem();
    ClothSystem(const ClothSystem&) = delete;
    ClothSystem& operator=(const ClothSystem&) = delete;

    PhysicsHandle Add(Cloth* c);
    /// Stops simulating and puts the mesh back in its rest shape.
    void Remove(PhysicsHandle h);
    /// One step of every cloth: pins follow their objects, gravity, sphere contacts, links.
    void Step(float dt, const Vector3& gravity);
    size_t count() const { return list_.size(); }
    /// Makes the distance field the cloths sample around a sphere of the collider's size now, rather
    /// than cell by cell as it first meets a cloth.
    void MakeFieldAhead(const SphereCollider& sphere);
    /// True while the cloth rests: still, its object unmoved and no listed sphere near it.
    bool asleep(PhysicsHandle h) const;

private:
    void StepOne(ClothState& s, float dt, const Vector3& gravity);
    void Collide(ClothState& s);
    void WriteMesh(ClothState& s);
    bool Disturbed(ClothState& s, const Vector3& gravity) const;
    /// Records the nodes' box and the object's pose; true when every node is nearly at rest.
    bool IsStill(ClothState& s) const;
    bool SphereNear(const ClothState& s) const;

    std::unique_ptr<ClothField> field_;  ///< before the cloths: it outlives their bodies
    StateTable<ClothState> cloths_;
    std::vector<ClothState*> list_;
};

}  // namespace cs
