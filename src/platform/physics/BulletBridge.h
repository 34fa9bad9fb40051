#pragma once
// Internal to the physics layer: Bullet headers, object kinds and value conversions.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/core/Math.h"

namespace cs {

/// What a Bullet object stands for (its user index); its user pointer is the owning component.
constexpr int kStaticKind = 1;         ///< a solid collider without a body
constexpr int kStaticTriggerKind = 2;  ///< a trigger without a body
constexpr int kBodyTriggerKind = 3;    ///< a trigger following a body
constexpr int kControllerKind = 4;     ///< a character controller's capsule
constexpr int kBodyKind = 5;           ///< a rigid body (compound of its solid colliders)

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace cs
