/*
 * Moves an upright capsule by sweeping it through the world and sliding along what it meets, with
 * no simulated body. Move tracks the capsule's centre, writes the transform once at the end,
 * informs the registry, stores its results and only then calls the hit handlers. SimpleMove turns
 * a speed into one frame's motion and hands it to Move. Changing the capsule's centre or size
 * rebuilds its collision shape.
 */
#include "platform/physics/CharacterController.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(CharacterController)

namespace {
constexpr int kMaxSlides = 4;
// A slide records at most one hit, so this need not exceed kMaxSlides.
constexpr int kMaxHits = 4;
}  // namespace

// The first three go through their setters because the shape depends on them; the rest are plain
// members that need no rebuild.
void CharacterController::Describe(Fields<CharacterController>& f) {
    f.Property("center", &CharacterController::center, &CharacterController::SetCenter);
    f.Property("radius", &CharacterController::radius, &CharacterController::SetRadius);
    f.Property("height", &CharacterController::height, &CharacterController::SetHeight);
    f.Add("slopeLimit", &CharacterController::slopeLimit);
    f.Add("stepOffset", &CharacterController::stepOffset);
    f.Add("skinWidth", &CharacterController::skinWidth);
    f.Add("minMoveDistance", &CharacterController::minMoveDistance);
    f.Add("detectCollisions", &CharacterController::detectCollisions);
}

void CharacterController::SetCenter(const Vector3& c) {
    if (center_ == c) return;  // the same shape: nothing to rebuild
    center_ = c;
    Rebuild();
}
void CharacterController::SetRadius(float r) {
    if (radius_ == r) return;  // the same shape: nothing to rebuild
    radius_ = r;
    Rebuild();
}
void CharacterController::SetHeight(float h) {
    if (height_ == h) return;  // the same shape: nothing to rebuild
    height_ = h;
    Rebuild();
}

// Bullet's capsule height excludes the caps, so two radii come off: radius 0.5 and height 2 leave
// a cylinder of 1. At scale (2, 1, 1) the radius is 1 and the cylinder 0, a sphere.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3& scale) const {
    const float across = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float r = std::max(std::fabs(radius_) * across, 1e-3f);
    const float cyl = std::max(std::fabs(height_ * scale.y) - 2.0f * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cyl);
}

// Folds y onto the capsule's middle segment so one sphere test covers sides and caps: with half
// 0.5, y 0.8 becomes 0.3 and y 0.4 becomes 0.
bool CharacterController::ContainsPoint(const Vector3& worldPoint) const {
    const Vector3 s = transform()->lossyScale();
    const float r = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.z));
    const float half = std::max(std::fabs(height_ * s.y) * 0.5f - r, 0.0f);
    const Vector3 c = transform()->position() + Vector3::Scale(center_, s);
    Vector3 p = worldPoint - c;
    p.y = p.y > half ? p.y - half : (p.y < -half ? p.y + half : 0.0f);
    return p.sqrMagnitude() <= r * r;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    // Returning early keeps the flags, ground state and velocity of the last finished move.
    if (!isActiveAndEnabled() || !world()) return CollisionNone;
    PhysicsWorld& w = *world();
    w.Prepare();
    ColliderState* self = w.registry().collider(physicsHandle());
    if (!self) return CollisionNone;
    Transform* t = transform();
    const Vector3 start = t->position();
    const Vector3 offset = Vector3::Scale(center_, t->lossyScale());
    Vector3 pos = start + offset;
    Vector3 remaining = motion;
    int flags = CollisionNone;
    // The cap at 89 degrees keeps this above zero, so a vertical wall never counts as ground. A
    // limit of 45 gives about 0.706.
    const float groundCos = std::cos(std::min(slopeLimit, 89.0f) * Mathf::Deg2Rad) - 1e-3f;
    ControllerColliderHit hits[kMaxHits];
    int hitCount = 0;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float len = remaining.magnitude();
        if (len < 1e-6f) break;
        const Vector3 dir = remaining / len;
        float hitDist = 0;
        Vector3 point, normal;
        Collider* other = nullptr;
        if (!detectCollisions || !w.queries().SweepController(*self, pos, dir, len + skinWidth, hitDist, point, normal, other)) {
            pos += remaining;
            break;
        }
        // The sweep looks skinWidth further than the motion and stops that much short: with length
        // 0.5, skin 0.08 and a hit at 0.3, it travels 0.22 and 0.28 remains.
        const float travel = std::max(0.0f, hitDist - skinWidth);
        pos += dir * std::min(travel, len);
        // Flags add up over the slides; a slope steeper than the limit counts as a side.
        if (normal.y > groundCos)
            flags |= CollisionBelow;
        else if (normal.y < -0.5f)
            flags |= CollisionAbove;
        else
            flags |= CollisionSides;
        if (hitCount < kMaxHits) {
            ControllerColliderHit& h = hits[hitCount++];
            h.controller = this;
            h.collider = other;
            h.rigidbody = other->attachedRigidbody();
            h.gameObject = other->gameObject();
            h.transform = other->transform();
            h.point = point;
            h.normal = normal;
            h.moveDirection = motion.normalized();
            h.moveLength = motion.magnitude();
        }
        remaining = dir * (len - std::min(travel, len));
        // Drops the part of the motion along the normal, leaving the slide along the surface.
        remaining = remaining - normal * Vector3::Dot(remaining, normal);
    }
    t->SetPosition(pos - offset);
    w.registry().ControllerMoved(*self);
    flags_ = static_cast<CollisionFlags>(flags);
    grounded_ = (flags & CollisionBelow) != 0;
    const float dt = Time::deltaTime > 0.0f ? Time::deltaTime.value() : Time::fixedDeltaTime.value();
    // Measured from the distance really covered, so a blocked move yields less than was asked.
    velocity_ = (t->position() - start) / dt;
    DeliverHits(hits, hitCount);
    return flags_;
}

void CharacterController::DeliverHits(const ControllerColliderHit* hits, int count) {
    const Ref<CharacterController> self(this);
    for (int i = 0; i < count; ++i) {
        const Ref<Collider> other(hits[i].collider);
        const auto& comps = gameObject()->components();
        for (size_t k = 0; k < comps.size(); ++k) {
            if (!self || !other) return;
            if (comps[k]->isActiveAndEnabled()) comps[k]->OnControllerColliderHit(hits[i]);
        }
    }
}

// The y of speed is ignored: gravity -9.81 over a 0.02 s frame gives a drop of 0.196, which does
// not build up between calls.
bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime;
    Vector3 motion = speed * dt;
    motion.y = PhysicsWorld::Get().gravity().y * dt;
    Move(motion);
    return grounded_;
}

}  // namespace cs
