/*
 * Ties a cloth's enabled time to its simulation in the world's cloth system, through a handle held
 * from enabling to disabling.
 */
#include "platform/physics/Cloth.h"

#include "platform/content/Register.h"
#include "platform/physics/ClothSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace cs {

CS_REGISTER_COMPONENT(Cloth)

void Cloth::Describe(Fields<Cloth>& f) {
    f.Add("stretchingStiffness", &Cloth::stretchingStiffness)
        .Add("bendingStiffness", &Cloth::bendingStiffness)
        .Add("damping", &Cloth::damping)
        .Add("useGravity", &Cloth::useGravity)
        .Add("sphereColliders", &Cloth::sphereColliders_).Optional();  // a member: references resolve in place; a cloth may meet no spheres
}

// A handle already held means the cloth is registered; adding it twice would simulate it twice.
void Cloth::OnEnable() {
    if (handle_) return;
    world_ = &PhysicsWorld::Get();
    handle_ = world_->cloth().Add(this);
}

void Cloth::MakeFieldAhead(const SphereCollider& sphere) {
    if (world_ && handle_) world_->cloth().MakeFieldAhead(sphere);
}

bool Cloth::IsSleeping() const { return world_ && handle_ && world_->cloth().asleep(handle_); }

// Removal puts the rest vertices back if their count still matches, so enabling again starts from
// the undeformed mesh.
void Cloth::OnDisable() {
    if (world_) world_->cloth().Remove(handle_);
    handle_ = {};
}

}  // namespace cs
