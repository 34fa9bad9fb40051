// Box, sphere, capsule and mesh colliders: their fields and Bullet shapes.
#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace cs {

CS_REGISTER_COMPONENT(BoxCollider)
CS_REGISTER_COMPONENT(SphereCollider)
CS_REGISTER_COMPONENT(CapsuleCollider)
CS_REGISTER_COMPONENT(MeshCollider)

namespace {
// Mirrored transforms have negative scales, and sizes may be negative as well; box, sphere and
// capsule shapes are built from the absolute values.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(float a, float b) { return a > b ? a : b; }

/// Distance from p to the segment a-b.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // The place of p along the segment, held between its ends. With a = (0, -1, 0), b = (0, 1, 0)
    // and p = (0, 3, 0) it is 8 / 4 = 2, clamped to 1, so the distance is taken to b and is 2. A
    // segment of no length gives 0, the distance to a, and avoids dividing by zero.
    const float t = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}
}  // namespace

// ---------------------------------------------------------------- box

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    f.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}
void BoxCollider::SetCenter(const Vector3& c) {
    if (center_ == c) return;  // the same shape: nothing to rebuild
    center_ = c;
    Rebuild();
}
void BoxCollider::SetSize(const Vector3& s) {
    if (size_ == s) return;  // the same shape: nothing to rebuild
    size_ = s;
    Rebuild();
}
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // Bullet wants half extents: a size of (2, -1, 4) at a scale of (1, 2, -0.5) gives (1, 1, 1).
    const Vector3 half = Vector3::Scale(Abs(size_), Abs(scale)) * 0.5f;
    // A flat or zero-sized box still gets 0.001 on each side of its center.
    auto shape = std::make_unique<btBoxShape>(ToBt(Vector3::Max(half, {1e-3f, 1e-3f, 1e-3f})));
    // The margin shrinks with the thinnest side so that it stays inside the box: a half extent of
    // 0.02 gives 0.0101, while 1 gives the cap of 0.04. Bullet's setMargin keeps the outer size of
    // a box as it was.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f + 1e-4f));
    return shape;
}
bool BoxCollider::ContainsPoint(const Vector3& worldPoint) const {
    // The inverse transform takes out rotation and scale, so the point is compared with the
    // unscaled size. With a size of 2 and a scale of 3, a point 2.4 from the center along x
    // becomes 0.8 and lies within the half size of 1. Points on the surface count as inside.
    const Vector3 local = transform()->InverseTransformPoint(worldPoint) - center_;
    const Vector3 half = Abs(size_) * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    f.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}
void SphereCollider::SetCenter(const Vector3& c) {
    if (center_ == c) return;  // the same shape: nothing to rebuild
    center_ = c;
    Rebuild();
}
void SphereCollider::SetRadius(float r) {
    if (radius_ == r) return;  // the same shape: nothing to rebuild
    radius_ = r;
    Rebuild();
}
std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s = Abs(scale);
    // A Bullet sphere cannot be stretched, so the largest axis decides: a radius of 0.5 at a scale
    // of (1, 3, 2) becomes 1.5. The center is not part of the shape; ShapeCenter reports it.
    return std::make_unique<btSphereShape>(MaxOf(std::fabs(radius_) * MaxOf(s.x, MaxOf(s.y, s.z)), 1e-3f));
}
bool SphereCollider::ContainsPoint(const Vector3& worldPoint) const {
    const Vector3 s = Abs(transform()->lossyScale());
    // Tested in world space with the same radius rule as BuildShape. Going through local space, as
    // the box does, would turn the sphere into an ellipsoid under an uneven scale.
    const float r = std::fabs(radius_) * MaxOf(s.x, MaxOf(s.y, s.z));
    const Vector3 c = transform()->TransformPoint(center_);
    return (worldPoint - c).sqrMagnitude() <= r * r;
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    f.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    f.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    f.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}
void CapsuleCollider::SetCenter(const Vector3& c) {
    if (center_ == c) return;  // the same shape: nothing to rebuild
    center_ = c;
    Rebuild();
}
void CapsuleCollider::SetRadius(float r) {
    if (radius_ == r) return;  // the same shape: nothing to rebuild
    radius_ = r;
    Rebuild();
}
void CapsuleCollider::SetHeight(float h) {
    if (height_ == h) return;  // the same shape: nothing to rebuild
    height_ = h;
    Rebuild();
}
void CapsuleCollider::SetDirection(int d) {
    // The direction is used as an axis index (0 x, 1 y, 2 z) into vectors, so it must stay in
    // range: 5 becomes 2.
    direction_ = Mathf::Clamp(d, 0, 2);
    Rebuild();
}
std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s = Abs(scale);
    const float along = s[direction_];
    // The two other axes, found by wrapping around: direction 2 looks at axes 0 and 1.
    const float across = MaxOf(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float r = MaxOf(std::fabs(radius_) * across, 1e-3f);
    // The height includes both round caps, while Bullet wants only the straight part between them:
    // height 2 and radius 0.5 at scale 1 leave 1. A capsule shorter than its diameter gets 0 and
    // is a sphere.
    const float cyl = MaxOf(std::fabs(height_) * along - 2.0f * r, 0.0f);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    return std::make_unique<btCapsuleShape>(r, cyl);
}
bool CapsuleCollider::ContainsPoint(const Vector3& worldPoint) const {
    const Vector3 local = transform()->InverseTransformPoint(worldPoint) - center_;
    // Half the line between the cap centers. Height 2 and radius 0.5 give 0.5, so a point 0.9 up
    // the axis is 0.4 from the line's end and inside.
    const float half = MaxOf(height_ * 0.5f - radius_, 0.0f);
    Vector3 a, b;
    a[direction_] = -half;
    b[direction_] = half;
    return SegmentDistance(local, a, b) <= radius_;
}

// ---------------------------------------------------------------- mesh

namespace {
/// A triangle-mesh shape that owns its triangles (the world owns the shape).
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialized before mesh_, so it takes the raw pointer while the parameter still
    // owns the mesh; the move afterwards leaves the address unchanged.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh) : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    // Bullet's shape only points at the triangles, so they must live as long as it does.
    std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f.Add("vertices", &MeshCollider::vertices_);
    f.Add("triangles", &MeshCollider::triangles_);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    const int n = static_cast<int>(vertices_.size());
    bool dropped = false;
    // Leftover indices that make no full triangle are ignored: 7 indices give 2 triangles. Adding
    // to i, not subtracting from the size, keeps an empty list from wrapping around.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Nothing checks the indices before this point, and a bad one would read outside
        // vertices_. The flag keeps it to one warning per build.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            dropped = true;
            continue;
        }
        // The scale goes into the vertices with its sign, so a mirrored mesh stays mirrored.
        mesh->addTriangle(ToBt(Vector3::Scale(vertices_[a], scale)), ToBt(Vector3::Scale(vertices_[b], scale)),
                           ToBt(Vector3::Scale(vertices_[c], scale)));
    }
    if (dropped) Log::Warning("MeshCollider " + name() + ": triangles with indices out of range were dropped");
    if (mesh->getNumTriangles() == 0) {
        // An empty mesh still needs a shape: a point-sized box that touches nothing in practice.
        return std::make_unique<btBoxShape>(btVector3(1e-4f, 1e-4f, 1e-4f));
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace cs
