#include "platform/physics/ClothSystem.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"

namespace cs {

namespace {

constexpr int kPositionIterations = 4;
constexpr float kVoxelSize = 0.1f;      ///< of the distance fields Bullet samples around the spheres
constexpr size_t kMaxSphereShapes = 16;  ///< distinct radii kept for the world's cloths
/// Distance-field cells kept before the field starts over. Cells are a cache of values
/// that never change for their shape, so they are kept rather than collected while unused.
constexpr int kMaxFieldCells = 4096;
/// How far past a sphere's surface the field is made ahead: a net's nodes are sampled where their
/// boxes, fattened by their speed, meet the sphere's (a ball's fields reach 0.65 m over a Shootout).
constexpr float kFieldReach = 0.5f;
constexpr int kFieldCellVoxels = 3;  ///< a cell of Bullet's field holds 3 voxels a side
/// A cloth whose nodes all move slower than this (m/s) for kStillStepsToSleep steps, with no
/// sphere near and its object still, stops simulating until one of those changes.
constexpr float kClothSleepSpeed = 0.01f;
constexpr int kStillStepsToSleep = 25;
constexpr float kWakeMargin = 0.05f;  ///< around the cloth's box, where a sphere wakes it
/// How far any entry of the object's matrix may drift from where the cloth last stepped before the
/// cloth wakes (a rim settling on its spring creeps by ever smaller amounts).
constexpr float kPoseTolerance = 1e-4f;

/// What one sphere-collider pair is to Bullet: a kinematic object with a sphere, or the tapered
/// capsule around two spheres (rebuilt only when their radii or distance change).
struct ContactSlot {
    btCollisionObject object;
    std::unique_ptr<btMultiSphereShape> capsule;
    float r0 = 0, r1 = 0, length = -1;
};

struct Sphere {
    Vector3 centre;
    float radius = 0;
};

SphereCollider* Live(const Ref<SphereCollider>& r) {
    SphereCollider* c = r.get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

Sphere WorldSphere(const SphereCollider& c) {
    const Vector3 s = c.transform()->lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {c.transform()->TransformPoint(c.center()), std::fabs(c.radius()) * scale};
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); }

bool SamePose(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(std::fabs(a.m[c][r] - b.m[c][r]) <= kPoseTolerance)) return false;
    return true;
}

}  // namespace

/// The distance field and sphere shapes the world's cloths share: a ball's field, built while it
/// passes through one net, serves the other net too.
struct ClothField {
    btSoftBodyWorldInfo info;  ///< every cloth's body points at it; gravity is set before each cloth steps
    std::vector<std::unique_ptr<btSphereShape>> spheres;
    std::vector<const btSphereShape*> madeAhead;  ///< spheres whose field is made ahead

    ClothField() {
        info.m_sparsesdf.Initialize(251, kMaxFieldCells);
        info.m_sparsesdf.setDefaultVoxelsz(kVoxelSize);
        info.m_sparsesdf.Reset();
    }
    /// Makes every cell of the field within kFieldReach of the sphere, as sampling would make them.
    void MakeAhead(float radius) {
        btSphereShape* shape = SphereShape(radius);
        if (std::find(madeAhead.begin(), madeAhead.end(), shape) != madeAhead.end()) return;
        madeAhead.push_back(shape);
        const float cell = kVoxelSize * kFieldCellVoxels;
        const int reach = static_cast<int>(std::ceil((radius + kFieldReach) / cell));
        btVector3 normal;
        for (int x = -reach; x < reach; ++x)
            for (int y = -reach; y < reach; ++y)
                for (int z = -reach; z < reach; ++z) {
                    const btVector3 centre = btVector3(x + 0.5f, y + 0.5f, z + 0.5f) * cell;
                    info.m_sparsesdf.Evaluate(centre, shape, normal, 0);
                }
    }
    btSphereShape* SphereShape(float radius) {
        for (auto& s : spheres)
            if (s->getRadius() == radius) return s.get();
        if (spheres.size() >= kMaxSphereShapes) {
            info.m_sparsesdf.RemoveReferences(spheres.front().get());
            std::erase(madeAhead, spheres.front().get());
            spheres.erase(spheres.begin());
        }
        spheres.push_back(std::make_unique<btSphereShape>(radius));
        return spheres.back().get();
    }
};

struct ClothState {
    Cloth* owner = nullptr;
    ClothField* field = nullptr;
    std::shared_ptr<Mesh> mesh;  ///< the filter's own mesh, written each step
    std::unique_ptr<btSoftBody> body;
    btVector3 gravity{0, 0, 0};  ///< what pulled the cloth in its last step
    std::vector<int> nodeOf;            ///< node of each mesh vertex (coincident vertices share one)
    std::vector<Vector3> rest;          ///< the mesh's vertices when the cloth was enabled
    std::vector<int> pins;              ///< nodes that hold still on the object
    std::vector<Vector3> pinLocal;      ///< their places on the object
    std::vector<std::unique_ptr<ContactSlot>> slots;  ///< one per sphere-collider pair
    // Sleeping: the nodes' world box and speed after the last step, and the object's pose then.
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    Matrix4x4 pose;  ///< the object's local-to-world matrix
    int stillSteps = 0;
    bool asleep = false;
};

namespace {

/// Builds the soft body from the mesh in world space; the top edge is pinned.
void Build(ClothState& s) {
    const Cloth& c = *s.owner;
    const std::vector<Vector3>& verts = s.mesh->vertices();
    s.rest = verts;
    float top = verts[0].y, bottom = verts[0].y;
    for (const Vector3& v : verts) {
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
    }
    const float pinBelowTop = 1e-4f * std::max(1e-3f, top - bottom);
    const Matrix4x4& toWorld = c.transform()->localToWorldMatrix();
    std::map<std::array<float, 3>, int> weld;
    std::vector<btVector3> x;
    std::vector<btScalar> mass;
    s.nodeOf.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vector3& v = verts[i];
        auto [it, added] = weld.emplace(std::array<float, 3>{v.x, v.y, v.z}, static_cast<int>(x.size()));
        s.nodeOf[i] = it->second;
        if (!added) continue;
        x.push_back(ToBt(toWorld.MultiplyPoint3x4(v)));
        const bool pinned = v.y >= top - pinBelowTop;
        mass.push_back(pinned ? 0.0f : 1.0f);
        if (pinned) {
            s.pins.push_back(it->second);
            s.pinLocal.push_back(v);
        }
    }
    s.body = std::make_unique<btSoftBody>(&s.field->info, static_cast<int>(x.size()), x.data(), mass.data());
    std::set<std::pair<int, int>> edges;
    for (int sub = 0; sub < s.mesh->subMeshCount(); ++sub) {
        const std::vector<int>& tris = s.mesh->GetTriangles(sub);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                int a = s.nodeOf[static_cast<size_t>(tris[i + k])], b = s.nodeOf[static_cast<size_t>(tris[i + (k + 1) % 3])];
                if (a != b) edges.emplace(std::min(a, b), std::max(a, b));
            }
    }
    float total = 0;
    for (auto [a, b] : edges) {
        s.body->appendLink(a, b);
        total += (x[static_cast<size_t>(a)] - x[static_cast<size_t>(b)]).length();
    }
    btSoftBody::Material* bend = s.body->appendMaterial();
    bend->m_kLST = Mathf::Clamp01(c.bendingStiffness);
    s.body->generateBendingConstraints(2, bend);
    s.body->m_materials[0]->m_kLST = Mathf::Clamp01(c.stretchingStiffness);
    s.body->m_cfg.piterations = kPositionIterations;
    s.body->m_cfg.kKHR = 1.0f;  // push nodes fully out of the spheres each step
    s.body->m_cfg.kCHR = 1.0f;
    s.body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    const float meanEdge = edges.empty() ? 0.1f : total / static_cast<float>(edges.size());
    s.body->getCollisionShape()->setMargin(std::max(1e-3f, meanEdge * 0.1f));
}

}  // namespace

ClothSystem::ClothSystem() : field_(std::make_unique<ClothField>()) { list_.reserve(8); }
ClothSystem::~ClothSystem() = default;

PhysicsHandle ClothSystem::Add(Cloth* c) {
    const PhysicsHandle h = cloths_.Add();
    ClothState& s = *cloths_.Get(h);
    s.owner = c;
    s.field = field_.get();
    list_.push_back(&s);
    MeshFilter* filter = c->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) {
        Log::Warning("Cloth " + c->name() + ": no mesh to simulate (its object needs a MeshFilter with a mesh)");
        return h;
    }
    filter->mesh();  // the cloth moves the filter's own copy, never a shared primitive
    s.mesh = filter->sharedMesh();
    Build(s);
    return h;
}

void ClothSystem::Remove(PhysicsHandle h) {
    ClothState* s = cloths_.Get(h);
    if (!s) return;
    if (s->mesh && s->mesh->vertexCount() == static_cast<int>(s->rest.size())) {
        s->mesh->SetVertices(s->rest);
        s->mesh->RecalculateNormals();
        s->mesh->RecalculateBounds();
    }
    for (const auto& slot : s->slots)
        if (slot->capsule) field_->info.m_sparsesdf.RemoveReferences(slot->capsule.get());
    std::erase(list_, s);
    cloths_.Remove(h);
}

void ClothSystem::Step(float dt, const Vector3& gravity) {
    if (!(dt > 0.0f)) return;
    for (ClothState* s : list_) {
        if (!s->body) continue;
        if (s->asleep && !Disturbed(*s, gravity)) continue;
        s->asleep = false;
        StepOne(*s, dt, gravity);
        s->stillSteps = IsStill(*s) ? s->stillSteps + 1 : 0;
        s->asleep = s->stillSteps >= kStillStepsToSleep;
    }
}

void ClothSystem::MakeFieldAhead(const SphereCollider& sphere) { field_->MakeAhead(WorldSphere(sphere).radius); }

bool ClothSystem::asleep(PhysicsHandle h) const {
    const ClothState* s = cloths_.Get(h);
    return s && s->asleep;
}

bool ClothSystem::Disturbed(ClothState& s, const Vector3& gravity) const {
    const Cloth& c = *s.owner;
    const btVector3 pull = c.useGravity ? ToBt(gravity) : btVector3(0, 0, 0);
    return !SamePose(c.transform()->localToWorldMatrix(), s.pose) || pull != s.gravity || SphereNear(s);
}

bool ClothSystem::IsStill(ClothState& s) const {
    const btSoftBody::tNodeArray& nodes = s.body->m_nodes;
    btVector3 lo = nodes[0].m_x, hi = nodes[0].m_x;
    btScalar fastest = 0;
    for (int i = 0; i < nodes.size(); ++i) {
        lo.setMin(nodes[i].m_x);
        hi.setMax(nodes[i].m_x);
        fastest = std::max(fastest, nodes[i].m_v.length2());
    }
    s.lo = lo;
    s.hi = hi;
    s.pose = s.owner->transform()->localToWorldMatrix();
    return fastest < kClothSleepSpeed * kClothSleepSpeed && !SphereNear(s);
}

bool ClothSystem::SphereNear(const ClothState& s) const {
    const btScalar margin = kWakeMargin + s.body->getCollisionShape()->getMargin();
    const Vector3 lo = FromBt(s.lo) - Vector3(margin, margin, margin);
    const Vector3 hi = FromBt(s.hi) + Vector3(margin, margin, margin);
    auto touches = [&](const Sphere& p) {
        return p.centre.x + p.radius >= lo.x && p.centre.x - p.radius <= hi.x && p.centre.y + p.radius >= lo.y &&
               p.centre.y - p.radius <= hi.y && p.centre.z + p.radius >= lo.z && p.centre.z - p.radius <= hi.z;
    };
    for (const ClothSphereColliderPair& pair : s.owner->sphereColliderList()) {
        SphereCollider* a = Live(pair.first);
        SphereCollider* b = Live(pair.second);
        if (!a) std::swap(a, b);
        if (!a) continue;
        const Sphere sa = WorldSphere(*a);
        if (touches(sa)) return true;
        if (!b) continue;
        // The capsule between the two spheres lies within the box around both.
        const Sphere sb = WorldSphere(*b);
        const float r = std::max(sa.radius, sb.radius);
        const Vector3 boxLo = Vector3::Min(sa.centre, sb.centre) - Vector3(r, r, r);
        const Vector3 boxHi = Vector3::Max(sa.centre, sb.centre) + Vector3(r, r, r);
        if (boxHi.x >= lo.x && boxLo.x <= hi.x && boxHi.y >= lo.y && boxLo.y <= hi.y && boxHi.z >= lo.z && boxLo.z <= hi.z)
            return true;
    }
    return false;
}

void ClothSystem::StepOne(ClothState& s, float dt, const Vector3& gravity) {
    const Cloth& c = *s.owner;
    btSoftBody& body = *s.body;
    // Pinned nodes travel to where the object now holds them during this step.
    const Matrix4x4& toWorld = c.transform()->localToWorldMatrix();
    for (size_t k = 0; k < s.pins.size(); ++k) {
        btSoftBody::Node& n = body.m_nodes[s.pins[k]];
        n.m_v = (ToBt(toWorld.MultiplyPoint3x4(s.pinLocal[k])) - n.m_x) / dt;
    }
    s.gravity = c.useGravity ? ToBt(gravity) : btVector3(0, 0, 0);
    s.field->info.m_gravity = s.gravity;
    body.m_cfg.kDP = Mathf::Clamp01(c.damping);
    body.predictMotion(dt);
    Collide(s);
    body.solveConstraints();
    body.integrateMotion();
    WriteMesh(s);
}

void ClothSystem::Collide(ClothState& s) {
    const auto& pairs = s.owner->sphereColliderList();
    // A slot for every pair the list has room for, so pairs added later find theirs made.
    s.slots.reserve(pairs.capacity());
    while (s.slots.size() < pairs.capacity()) {
        auto slot = std::make_unique<ContactSlot>();
        slot->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        s.slots.push_back(std::move(slot));
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        SphereCollider* a = Live(pairs[i].first);
        SphereCollider* b = Live(pairs[i].second);
        if (!a) std::swap(a, b);
        if (!a) continue;
        ContactSlot& slot = *s.slots[i];
        btCollisionObject& o = slot.object;
        const Sphere sa = WorldSphere(*a);
        const Sphere sb = b ? WorldSphere(*b) : sa;
        const Vector3 axis = sb.centre - sa.centre;
        const float length = axis.magnitude();
        if (!b || length < 1e-5f) {
            o.setCollisionShape(s.field->SphereShape(std::max(sa.radius, sb.radius)));
            o.setWorldTransform(ToBt(sa.centre, Quaternion::identity()));
        } else {
            if (!slot.capsule || !Near(slot.r0, sa.radius) || !Near(slot.r1, sb.radius) || !Near(slot.length, length)) {
                if (slot.capsule) s.field->info.m_sparsesdf.RemoveReferences(slot.capsule.get());
                const btVector3 centres[2] = {btVector3(0, 0, 0), btVector3(length, 0, 0)};
                const btScalar radii[2] = {sa.radius, sb.radius};
                slot.capsule = std::make_unique<btMultiSphereShape>(centres, radii, 2);
                slot.r0 = sa.radius;
                slot.r1 = sb.radius;
                slot.length = length;
            }
            o.setCollisionShape(slot.capsule.get());
            o.setWorldTransform(ToBt(sa.centre, Quaternion::FromToRotation(Vector3::right(), axis / length)));
        }
        const btCollisionObjectWrapper wrap(nullptr, o.getCollisionShape(), &o, o.getWorldTransform(), -1, -1);
        s.body->defaultCollisionHandler(&wrap);
    }
}

void ClothSystem::WriteMesh(ClothState& s) {
    std::vector<Vector3>& verts = s.mesh->MutableVertices();
    if (verts.size() != s.nodeOf.size()) return;  // the mesh was replaced under the cloth
    const Matrix4x4 toLocal = s.owner->transform()->worldToLocalMatrix();
    for (size_t i = 0; i < verts.size(); ++i) verts[i] = toLocal.MultiplyPoint3x4(FromBt(s.body->m_nodes[s.nodeOf[i]].m_x));
    s.mesh->RecalculateNormals();
    s.mesh->RecalculateBounds();
    s.mesh->MarkChanged();
}

}  // namespace cs
