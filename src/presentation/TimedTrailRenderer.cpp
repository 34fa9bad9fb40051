/*
 * Draws a ribbon behind a moving object that turns to face the main camera. Awake creates a
 * separate "Trail" object to hold the mesh, and LateUpdate then drives everything: Sample adds or
 * slides points, NeedsRebuild decides whether the frame does more, Age drops and ages points, and
 * BuildMesh turns them into two vertices per point. Points are kept oldest first, so the back of
 * the list is the end nearest the object. lastPosition holds where the last point was added, not
 * where the object was last frame, so small moves add up until they count.
 */
#include "presentation/TimedTrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

CS_REGISTER_COMPONENT(TimedTrailRenderer)

void TimedTrailRenderer::Describe(Fields<TimedTrailRenderer>& f) {
    f.Add("emit", &TimedTrailRenderer::emit)
        .Add("material", &TimedTrailRenderer::material)
        .Add("lifeTime", &TimedTrailRenderer::lifeTime)
        .Add("colors", &TimedTrailRenderer::colors)
        .Add("sizes", &TimedTrailRenderer::sizes)
        .Add("uvLengthScale", &TimedTrailRenderer::uvLengthScale)
        .Add("higherQualityUVs", &TimedTrailRenderer::higherQualityUVs)
        .Add("movePixelsForRebuild", &TimedTrailRenderer::movePixelsForRebuild)
        .Add("maxRebuildTime", &TimedTrailRenderer::maxRebuildTime)
        .Add("minVertexDistance", &TimedTrailRenderer::minVertexDistance)
        .Add("maxVertexDistance", &TimedTrailRenderer::maxVertexDistance)
        .Add("maxAngle", &TimedTrailRenderer::maxAngle);
}

namespace {

// A starting capacity, not a limit: with more points than this the vectors simply grow.
constexpr size_t kReservedPoints = 64;

/// The ball manager's root "Ball Trails" (it never moves); the scene root until there is one.
Transform* TrailParent() {
    GameObject* holder = GameObject::Find("Ball Trails");
    // A holder that itself has a parent is refused, and the trail object then goes to the scene
    // root.
    return holder && !holder->transform()->parent() ? holder->transform() : nullptr;
}

/// The value at age fraction a of a table of k >= 1 entries (the band's colour and width rule).
template <class T, class Lerp>
T AlongTimedTrailTable(const std::vector<T>& table, float a, Lerp lerp) {
    // With 3 entries and a = 0.25, ct is 0.5, so entries 0 and 1 are mixed half and half. At a =
    // 1, ct is 2 and both indices are 2, which gives the last entry. A single entry gives lo = hi
    // = 0.
    const int k = static_cast<int>(table.size());
    const float ct = Mathf::Clamp01(a) * static_cast<float>(k - 1);
    const int lo = std::clamp(static_cast<int>(std::floor(ct)), 0, k - 1);
    const int hi = std::clamp(std::max(static_cast<int>(std::ceil(ct)), 1), 0, k - 1);
    // Equal indices would make an empty range, so the fraction is set to 0 directly.
    const float f = lo == hi ? 0.0f : Mathf::InverseLerp(static_cast<float>(lo), static_cast<float>(hi), ct);
    return lerp(table[static_cast<size_t>(lo)], table[static_cast<size_t>(hi)], f);
}

}  // namespace

// The object's position at this moment is the reference for the first distance test, so no point
// exists until it has moved more than minVertexDistance from here.
void TimedTrailRenderer::Awake() {
    lastPosition = transform()->position();
    GameObject* trail = GameObject::Create("Trail");
    trail->transform()->SetParent(TrailParent());
    // World position and rotation are set after parenting, so they hold whatever pose the parent
    // has.
    trail->transform()->SetPosition(Vector3::zero());
    trail->transform()->SetRotation(Quaternion::identity());
    trail->transform()->SetLocalScale(Vector3::one());
    Mesh* mesh = trail->AddComponent<MeshFilter>()->mesh();
    mesh->MarkDynamic();
    // The band's arrays, grown once for the points reserved below: rebuilding allocates nothing.
    mesh->MutableVertices().reserve(2 * kReservedPoints);
    // Two vertices per point, and six indices for each quad between neighbouring points.
    mesh->MutableColors().reserve(2 * kReservedPoints);
    mesh->MutableUVs().reserve(2 * kReservedPoints);
    mesh->MutableTriangles().reserve(6 * kReservedPoints);
    MeshRenderer* r = trail->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    mainRenderer = r;
    o = trail;
    mainCamera = Camera::main();
    points.reserve(kReservedPoints);
}

// Only the trail's own mesh object goes: the component may be removed from a ball that stays.
void TimedTrailRenderer::OnDestroy() { Destroy(o.get()); }

// Resetting lastPosition keeps a jump made before the call from being measured as movement. A
// lastEmitTime of 10 is above the 2 s limit in LateUpdate, so a trail that isn't emitting goes
// idle at once.
void TimedTrailRenderer::Clear() {
    GameObject* trail = o.get();
    if (!trail) return;
    trail->GetComponent<MeshFilter>()->mesh()->Clear();
    points.clear();
    lastRebuildTime = static_cast<float>(Time::time);
    lastFrameEmit = true;
    lastEmitTime = 10.0f;
    lastPosition = transform()->position();
    mainCamera = Camera::main();
}

void TimedTrailRenderer::LateUpdate() {
    // lastEmitTime starts at 10, so a trail that has never emitted also stops here. After emission
    // ends, the steps below go on for about 2 s so that the remaining band can age.
    if (!emit && lastEmitTime > 2.0f) return;
    const float sq = (lastPosition - transform()->position()).sqrMagnitude();
    if (emit) {
        Sample(sq);
        lastEmitTime = 0.0f;
    }
    // lastFrameEmit limits this to the first frame after emission stops; the mark keeps a later
    // stretch of band from being joined to this one.
    if (!emit && lastFrameEmit && !points.empty()) points.back().lineBreak = true;
    lastFrameEmit = emit;
    // The size test must come first, because NeedsRebuild reads the front and back points.
    if (points.size() >= 2 && !NeedsRebuild()) {
        lastEmitTime += Time::deltaTime;
        return;
    }
    lastRebuildTime = static_cast<float>(Time::time);
    Age();
    if (points.size() >= 2) BuildMesh();
    lastEmitTime += Time::deltaTime;
}

// Needs at least three points; Sample checks the count before calling this.
float TimedTrailRenderer::Bend() const {
    const size_t n = points.size();
    return Vector3::Angle(points[n - 2].position - points[n - 3].position, points[n - 1].position - points[n - 2].position);
}

// sq is the squared distance from lastPosition, compared with squared limits to avoid a root. With
// the default limits, a move of 0.05 only slides the newest point. A move of 0.5 adds a point if
// there are fewer than three or the last two segments bend by more than 3 degrees, and a move
// beyond 10 adds one in any case.
void TimedTrailRenderer::Sample(float sq) {
    const Vector3 here = transform()->position();
    if (sq > minVertexDistance * minVertexDistance) {
        if (points.size() < 3 || Bend() > maxAngle || sq > maxVertexDistance * maxVertexDistance) {
            points.push_back({0.0f, here, false});
            lastPosition = here;
            return;
        }
    } else if (points.empty()) {
        return;
    }
    points.back().position = here;  // a short or straight move slides the newest point along
    points.back().time = 0.0f;
}

// The stored screen positions change only when the answer is true, so slow movement builds up over
// several frames until it passes the pixel limit. With a limit of 6, the summed squares for both
// ends must exceed 36.
bool TimedTrailRenderer::NeedsRebuild() {
    if (!mainCamera) mainCamera = Camera::main();
    Camera* cam = mainCamera.get();
    if (!cam) return false;  // nothing to face
    const Vector3 s1 = cam->WorldToScreenPoint(points.front().position);
    const Vector3 s2 = cam->WorldToScreenPoint(points.back().position);
    lastCameraPosition1.z = 0.0f;
    lastCameraPosition2.z = 0.0f;
    const float moved = (lastCameraPosition1 - s1).sqrMagnitude() + (lastCameraPosition2 - s2).sqrMagnitude();
    const float pixels = static_cast<float>(movePixelsForRebuild);
    if (moved > pixels * pixels || static_cast<float>(Time::time) - lastRebuildTime > maxRebuildTime) {
        lastCameraPosition1 = s1;
        lastCameraPosition2 = s2;
        return true;
    }
    return false;
}

void TimedTrailRenderer::Age() {
    const float life = lifeTime;
    // A point that passes its lifetime through the ageing below is still drawn in this rebuild and
    // removed in the next one.
    std::erase_if(points, [life](const Point& p) { return p.time > life; });  // tested before this frame's ageing
    const float step = Time::deltaTime * Time::timeScale;
    for (Point& p : points) p.time += step;
}

void TimedTrailRenderer::BuildMesh() {
    Camera* cam = mainCamera.get();
    GameObject* trail = o.get();
    if (!cam || !trail) return;
    // Picks up a material assigned to the field after Awake.
    if (MeshRenderer* r = mainRenderer.get(); r && r->sharedMaterial() != material) r->SetSharedMaterial(material);
    Mesh* mesh = trail->GetComponent<MeshFilter>()->mesh();
    const size_t n = points.size();
    mesh->Clear();
    auto& vertices = mesh->MutableVertices();
    auto& vertexColors = mesh->MutableColors();
    auto& uvs = mesh->MutableUVs();
    auto& triangles = mesh->MutableTriangles();
    vertices.resize(2 * n);
    vertexColors.resize(2 * n);
    uvs.resize(2 * n);
    // Needs n of at least 1, and LateUpdate calls with 2 or more. Segments skipped at a line break
    // keep their zeros, which form triangles without area.
    triangles.assign(6 * n - 6, 0);
    const Vector3 eye = cam->transform()->position();
    float length = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const float a = p.time / lifeTime;
        const Color color = colors.empty() ? Color::Lerp(Color::white(), Color::clear(), a)
                                           : AlongTimedTrailTable(colors, a, [](Color x, Color y, float t) { return Color::Lerp(x, y, t); });
        const float width = sizes.empty() ? 1.0f : AlongTimedTrailTable(sizes, a, [](float x, float y, float t) { return Mathf::Lerp(x, y, t); });
        // The direction runs from newer to older for the first point too; the opposite sign there
        // would swap its two edges and twist the first quad.
        const Vector3 d = i == 0 ? points[0].position - points[1].position : points[i - 1].position - p.position;
        // Perpendicular to both the band and the line to the camera, which is what turns the
        // band's flat side to the viewer.
        const Vector3 side = Vector3::Cross(d, eye - p.position).normalized() * (width * 0.5f);
        vertices[2 * i] = p.position + side;
        vertices[2 * i + 1] = p.position - side;
        vertexColors[2 * i] = vertexColors[2 * i + 1] = color;
        uvs[2 * i] = {length * uvLengthScale, 0.0f};
        uvs[2 * i + 1] = {length * uvLengthScale, 1.0f};
        if (i == 0 || points[i - 1].lineBreak) continue;
        const float segment = (p.position - points[i - 1].position).magnitude();
        length += higherQualityUVs ? segment : segment * segment;
        const int v = static_cast<int>(2 * i);
        int* t = &triangles[6 * i - 6];
        // Two triangles join the previous point's pair to this one; for i = 1 they are 0, 1, 2 and
        // 3, 2, 1.
        t[0] = v - 2, t[1] = v - 1, t[2] = v, t[3] = v + 1, t[4] = v, t[5] = v - 1;
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

}  // namespace cs
