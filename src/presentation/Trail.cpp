/*
 * Builds a ribbon whose width follows the object's own up axis instead of the camera. Each Update
 * ages the points, loosens the sampling limits if there are many, lets Emit move the head or add a
 * point, and then either rebuilds the mesh or, with emit off, fades the material. The filled slots
 * of points are the first pointCnt ones, newest first, and the methods rely on that run having no
 * gaps. Fade ends by destroying both the trail object and this component.
 */
#include "presentation/Trail.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

CS_REGISTER_COMPONENT(Trail)

void Trail::Describe(Fields<Trail>& f) {
    f.Add("material", &Trail::material)
        .Add("emit", &Trail::emit)
        .Add("lifeTime", &Trail::lifeTime)
        .Add("colors", &Trail::colors)
        .Add("widths", &Trail::widths)
        .Add("maxAngle", &Trail::maxAngle)
        .Add("minVertexDistance", &Trail::minVertexDistance)
        .Add("maxVertexDistance", &Trail::maxVertexDistance)
        .Add("optimizeAngleInterval", &Trail::optimizeAngleInterval)
        .Add("optimizeDistanceInterval", &Trail::optimizeDistanceInterval)
        .Add("optimizeCount", &Trail::optimizeCount);
}

namespace {

int TintColorId() {
    static const int id = Shader::PropertyToID("_TintColor");
    return id;
}

/// The value at age fraction a of a table: none gives fallback, one entry fades from it toward end
/// (colours) or is the value (widths), more are interpolated pairwise with the index limited to k - 1.
template <class T, class Lerp>
T AlongTrailTable(const std::vector<T>& table, float a, T none, Lerp lerp, std::optional<T> singleEnd) {
    // With 3 entries and a = 0.75, ct is 1.5, so entries 1 and 2 are mixed half and half. At a =
    // 1, m is 2 and both clamped indices give the last entry.
    const int k = static_cast<int>(table.size());
    if (k == 0) return none;
    if (k == 1) return singleEnd ? lerp(table[0], *singleEnd, a) : table[0];
    if (k == 2) return lerp(table[0], table[1], a);
    const float ct = a * static_cast<float>(k - 1);
    const int m = static_cast<int>(std::floor(ct));
    const int lo = std::clamp(m, 0, k - 1), hi = std::clamp(m + 1, 0, k - 1);
    // Uses m and m + 1 before clamping, so the range is one wide even where lo equals hi.
    return lerp(table[static_cast<size_t>(lo)], table[static_cast<size_t>(hi)],
                Mathf::InverseLerp(static_cast<float>(m), static_cast<float>(m + 1), ct));
}

Color LerpColor(Color x, Color y, float t) { return Color::Lerp(x, y, t); }
float LerpFloat(float x, float y, float t) { return Mathf::Lerp(x, y, t); }

}  // namespace

void Trail::Start() {
    GameObject* go = GameObject::Create("Trail");
    go->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    go->transform()->SetLocalScale(Vector3::one());
    go->AddComponent<MeshFilter>()->mesh()->MarkDynamic();
    // The band gets its own copy because Fade changes the tint, which would otherwise alter the
    // source material for its other users.
    instanceMaterial = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    const float alpha = instanceMaterial->GetColor(TintColorId()).a;
    // With alpha 1 and a lifeTime of 2, Fade takes off 0.5 per second and finishes in 2 s. An
    // alpha of 0 gives ratio 0 instead of a division by zero, and the first Fade then removes the
    // band.
    fadeOutRatio = alpha > 0.0f ? 1.0f / alpha : 0.0f;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(instanceMaterial);
    trailObj = go;
}

Mesh* Trail::TrailMesh() const {
    GameObject* go = trailObj.get();
    return go ? go->GetComponent<MeshFilter>()->mesh() : nullptr;
}

// The points stay, so the next BuildMesh fills the mesh again.
void Trail::Clear() {
    if (Mesh* mesh = TrailMesh()) mesh->Clear();
}

// Needs a free slot, pointCnt < points.size(). Copying starts at the back so that no point is
// overwritten before it has moved up.
void Trail::insertPoint() {
    for (int i = pointCnt; i > 0; --i) points[static_cast<size_t>(i)] = points[static_cast<size_t>(i - 1)];
    points[0] = Point::From(transform());
    ++pointCnt;
}

void Trail::Update() {
    GameObject* go = trailObj.get();
    if (!go) return;
    AgePoints();
    // Keeps the point count in check by sampling more coarsely. With the defaults, the 31st point
    // raises optimizeCount to 31, maxAngle to 2.1 and maxVertexDistance to 1.05. These changes are
    // not undone when the count falls.
    if (pointCnt > optimizeCount) {
        ++optimizeCount;
        maxAngle += optimizeAngleInterval;
        maxVertexDistance += optimizeDistanceInterval;
    }
    if (emit) Emit();
    MeshRenderer* r = go->GetComponent<MeshRenderer>();
    r->SetEnabled(pointCnt >= 2);
    if (pointCnt < 2) return;
    // Must be set before the branch below, since both BuildMesh and Fade use it.
    lifeTimeRatio = 1.0f / lifeTime;
    if (emit)
        BuildMesh();
    else
        Fade();
}

// Ages do not fall from the head to the tail, so expired points sit at the end, and clearing them
// from there leaves the filled slots without gaps.
void Trail::AgePoints() {
    const float realStep = Time::unscaledDeltaTime;  // frame time divided by the time scale
    for (int i = pointCnt - 1; i >= 0; --i) {
        std::optional<Point>& p = points[static_cast<size_t>(i)];
        if (!p || p->time > lifeTime) {
            p.reset();
            --pointCnt;
        } else {
            p->time += realStep;
        }
    }
}

// Slot 0 follows the object, and slot 1 is the newest fixed point, which the distance and turn are
// measured from. An empty trail therefore starts with two points in the same place.
void Trail::Emit() {
    if (pointCnt == 0) {
        points[0] = Point::From(transform());
        points[1] = Point::From(transform());
        pointCnt = 2;
    } else if (pointCnt == 1) {
        insertPoint();
    }
    const Point& last = *points[1];
    const float sq = (last.position - transform()->position()).sqrMagnitude();
    const bool turned = Quaternion::Angle(transform()->rotation(), last.rotation) > maxAngle;
    // With the defaults, 0.5 away without turning only moves the head, while 0.5 away with a turn
    // of 3 degrees adds a point, as does any distance over 1.
    if (sq > minVertexDistance * minVertexDistance && (sq > maxVertexDistance * maxVertexDistance || turned)) {
        // Resizing can move the slots, so last must not be read after this.
        if (pointCnt == static_cast<int>(points.size())) points.resize(points.size() + 50);
        insertPoint();
    } else {
        points[0]->update(transform());
    }
}

void Trail::Fade() {
    Color tint = instanceMaterial->GetColor(TintColorId());
    const float a = tint.a - fadeOutRatio * lifeTimeRatio * Time::unscaledDeltaTime;
    if (a > 0.0f) {
        tint.a = a;
        instanceMaterial->SetColor(TintColorId(), tint);
        return;
    }
    // The trail object is separate from this one and would stay in the scene if only the component
    // went.
    Destroy(trailObj.get());
    Destroy(this);
}

void Trail::BuildMesh() {
    // Update has already returned if the trail object is gone, and calls this only with two or
    // more points.
    Mesh* mesh = TrailMesh();
    const size_t n = static_cast<size_t>(pointCnt);
    const float ageSpan = points[n - 1]->time - points[0]->time;
    const float span = ageSpan != 0.0f ? 1.0f / ageSpan : 0.0f;  // all points of one age: u = 0
    mesh->Clear();
    auto& vertices = mesh->MutableVertices();
    auto& vertexColors = mesh->MutableColors();
    auto& uvs = mesh->MutableUVs();
    auto& triangles = mesh->MutableTriangles();
    vertices.resize(2 * n);
    vertexColors.resize(2 * n);
    uvs.resize(2 * n);
    triangles.assign(6 * n - 6, 0);
    for (size_t i = 0; i < n; ++i) {
        const Point& p = *points[i];
        const float a = Mathf::Clamp01(p.time * lifeTimeRatio);
        // A single colour fades toward clear with age, whereas a single width, having no end
        // value, stays constant.
        const Color color = AlongTrailTable<Color>(colors, a, Color::Lerp(Color::white(), Color::clear(), a), LerpColor,
                                              Color::clear());
        const float width = AlongTrailTable<float>(widths, a, 1.0f, LerpFloat, std::nullopt);
        // Half the width along the point's own y axis, as it stood when the point was recorded.
        const Vector3 half = p.rotation * Vector3{0.0f, width * 0.5f, 0.0f};
        vertices[2 * i] = p.position + half;
        vertices[2 * i + 1] = p.position - half;
        vertexColors[2 * i] = vertexColors[2 * i + 1] = color;
        // The texture spans the whole band by age, not length: ages 0, 0.5 and 1 give u = 0, 0.5
        // and 1.
        const float u = (p.time - points[0]->time) * span;
        uvs[2 * i] = {u, 0.0f};
        uvs[2 * i + 1] = {u, 1.0f};
        if (i == 0) continue;
        const int v = static_cast<int>(2 * i);
        int* t = &triangles[6 * i - 6];
        t[0] = v - 2, t[1] = v - 1, t[2] = v, t[3] = v + 1, t[4] = v, t[5] = v - 1;
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

}  // namespace cs
