#pragma once
// Value types of the physics layer: force modes, constraints, materials, hits and contacts.
#include <cstdint>

#include "platform/content/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cs {

class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
class Transform;

enum class ForceMode : int {
    Force = 0,           ///< continuous, mass-dependent
    Impulse = 1,         ///< instant, mass-dependent
    VelocityChange = 2,  ///< instant, ignores mass
    Acceleration = 5,    ///< continuous, ignores mass
};

/// Bit flags freezing a body's motion along world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// Sides of a character controller that touched something during its last Move.
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

enum class PhysicMaterialCombine : int { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

template <>
struct EnumNames<PhysicMaterialCombine> {
    static constexpr EnumName<PhysicMaterialCombine> values[] = {{"Average", PhysicMaterialCombine::Average},
                                                                 {"Minimum", PhysicMaterialCombine::Minimum},
                                                                 {"Multiply", PhysicMaterialCombine::Multiply},
                                                                 {"Maximum", PhysicMaterialCombine::Maximum}};
};
template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr bool flags = true;  ///< also a number made of these bits
    static constexpr EnumName<RigidbodyConstraints> values[] = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll}};
};
template <>
struct EnumNames<ForceMode> {
    static constexpr EnumName<ForceMode> values[] = {{"Force", ForceMode::Force},
                                                     {"Impulse", ForceMode::Impulse},
                                                     {"VelocityChange", ForceMode::VelocityChange},
                                                     {"Acceleration", ForceMode::Acceleration}};
};

/// Surface response of a collider (a record inside each collider's content).
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static void Describe(Fields<PhysicMaterial>& f) {
        f.Add("dynamicFriction", &PhysicMaterial::dynamicFriction)
            .Add("staticFriction", &PhysicMaterial::staticFriction)
            .Add("bounciness", &PhysicMaterial::bounciness)
            .Add("frictionCombine", &PhysicMaterial::frictionCombine)
            .Add("bounceCombine", &PhysicMaterial::bounceCombine);
    }
};

/// One ray hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// One point of a contact, normal pointing from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact as seen by one side: the other collider and body, the relative velocity at impact
/// (the other's velocity minus this one's, before the step resolved the contact) and up to 4 points.
struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* collider = nullptr;  ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity;
    Vector3 impulse;
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;
};

/// A hit reported by CharacterController::Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.0f;
};

}  // namespace cs
