#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

enum class Space { World = 0, Self = 1 };

/// A copy of a transform's world pose kept elsewhere (a physics object). The transform lists it in
/// its queue when the transform or an ancestor moves, once until its keeper takes it off again; the
/// keeper reads the pose when it does, and reserves the queue's room for all of its followers.
struct PoseFollower {
    std::vector<PoseFollower*>* queue = nullptr;
    PoseFollower* nextOfTransform = nullptr;  ///< the transform's next follower
    bool queued = false;
};

/// Position, rotation and scale of an object, and its place in the hierarchy (ordered children).
class Transform final : public Component {
    CS_COMPONENT(Transform, Component)
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const {
        const Matrix4x4& m = localToWorldMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        localToWorldMatrix();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    /// The world pose, composed again only after this transform or an ancestor moved (read inline:
    /// physics, the animator and the scripts read poses far more often than they change).
    const Matrix4x4& localToWorldMatrix() const {
        if (dirty_) Compose();
        return world_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    /// Re-parents (null = scene root); keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Room for n children, so parenting that many here later allocates nothing.
    void ReserveChildren(int n) { children_.reserve(static_cast<size_t>(n)); }
    /// Child by name or relative path ("Arms/Left"), inactive ones included.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* p) const;
    void DetachChildren();

    /// Set whenever this transform or an ancestor moves; readers clear it.
    bool hasChanged = true;
    /// Counts the world poses this transform has taken: it differs after the pose changed (read
    /// localToWorldMatrix first). Caches of values derived from the pose compare it.
    uint32_t worldVersion() const {
        localToWorldMatrix();
        return worldVersion_;
    }
    /// Queues the follower on every later move of this transform or an ancestor, until removed.
    void AddFollower(PoseFollower& f);
    void RemoveFollower(PoseFollower& f);

private:
    friend class Engine;
    void MarkDirty();
    void RemoveChild(Transform* c);
    void Compose() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    PoseFollower* followers_ = nullptr;
    mutable bool dirty_ = true;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable uint32_t worldVersion_ = 0;
};

}  // namespace cs
