/*
 * Keeps local position, rotation and scale as the source of truth and derives the world pose
 * lazily. World-space setters convert into the parent's space and go through the local setters,
 * which mark the subtree dirty and queue pose followers. The next read of a world value composes
 * the pose, ancestors first. Hierarchy changes pass through Engine, while sibling order is edited
 * here directly.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_CORE_COMPONENT(Transform)

namespace {
// A transform has no per-frame calls.
[[maybe_unused]] const bool kTransformQuiet = [] {
    for (Moment m : {Moment::Update, Moment::LateUpdate, Moment::FixedUpdate}) Transform::StaticType().MarkMomentMissing(m);
    return true;
}();
}  // namespace

// Testing hasChanged as well as dirty_ matters: a reader may clear the flag while the pose is
// still uncomposed, and the next move must raise it again. The queued flag keeps a follower from
// entering its queue twice.
void Transform::MarkDirty() {
    // Descendants are already dirty, and the followers were queued when this became dirty: each
    // reads the pose when taken off its queue, and a follower added later read it as it came.
    if (dirty_ && hasChanged) return;
    dirty_ = true;
    hasChanged = true;
    for (PoseFollower* f = followers_; f; f = f->nextOfTransform)
        if (!f->queued) {
            f->queued = true;
            f->queue->push_back(f);
        }
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::AddFollower(PoseFollower& f) {
    f.nextOfTransform = followers_;
    followers_ = &f;
}

// Walks the links by address, so the head needs no special case. An entry already in the queue
// stays there.
void Transform::RemoveFollower(PoseFollower& f) {
    for (PoseFollower** at = &followers_; *at; at = &(*at)->nextOfTransform)
        if (*at == &f) {
            *at = f.nextOfTransform;
            f.nextOfTransform = nullptr;
            return;
        }
}

// Asking the parent for its matrix composes any dirty ancestors first, so a clean transform never
// sits under a dirty one; MarkDirty's early return relies on that. Rotation is carried separately
// because scale is mixed into the matrix.
void Transform::Compose() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    ++worldVersion_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, hence the inverse on the left: 120 degrees about Y under a
    // parent at 90 stores 30.
    SetLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is approximate under
// rotated, unevenly scaled parents.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::Translate(const Vector3& d, Space space) {
    // TransformDirection applies rotation without scale, so a Self move covers the length of d in
    // world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // A half turn about Y around (1,0,0) takes (3,0,0) to (-1,0,0): the offset 2 becomes -2.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // The world pose must be read before Engine changes the parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    Engine::Current().SetParent(this, p);
    // If the parent did not become p, the local values are left alone.
    if (worldPositionStays && parent_ == p) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 3 gives local 2; a zero parent axis keeps the
        // world value instead of dividing.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

// Takes the first child matching each path part and never backtracks: if the first "Arms" has no
// "Left", a second "Arms" is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A root's index is its place among the scene's roots, or 0 without a scene.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        if (SceneData* s = gameObject()->scene()) {
            auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
            return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
        }
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Removing first makes i the final index: moving A to 2 in A, B, C gives B, C, A. The clamp
    // then also accepts the childCount() passed by SetAsLastSibling.
    std::erase(sib, this);
    i = std::clamp(i, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The walk starts at this transform, so it counts as its own child; null gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

// Each SetParent must shrink children_ for the loop to end; world poses are kept.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

void Transform::RemoveChild(Transform* c) { std::erase(children_, c); }

}  // namespace cs
