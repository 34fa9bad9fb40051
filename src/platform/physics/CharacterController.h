#pragma once
#include "platform/physics/Collider.h"

namespace cs {

/// An upright capsule moved by Move with collide-and-slide; not simulated.
class CharacterController : public Collider {
    CS_COMPONENT(CharacterController, Collider)
public:
    static void Describe(Fields<CharacterController>& f);

    /// Moves by motion, sliding along what it touches; reports hits via OnControllerColliderHit.
    CollisionFlags Move(const Vector3& motion);
    /// Move with a speed per second (times the frame time) after gravity along y.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    bool detectCollisions = true;
    bool ContainsPoint(const Vector3& worldPoint) const override;

public:  // for the physics world
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    void DeliverHits(const ControllerColliderHit* hits, int count);
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionNone;
    Vector3 velocity_;
};

}  // namespace cs
