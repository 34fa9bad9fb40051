/*
 * Rebuilds a band of quads through the stored points for the camera about to draw, turned so that
 * its flat side faces that camera's eye. The points stay as they were given; WorldPoint takes them
 * to world space for both the mesh and the bounds, as the mesh is drawn in world space.
 * PrepareForCamera has to run before DrawMesh is used for a camera, since the one mesh holds the
 * band of the last camera prepared.
 */
#include "platform/render/LineRenderer.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cs {

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("positions", &LineRenderer::positions_);
}

// A negative count would become a huge size_t, so it is taken as 0 and empties the line.
void LineRenderer::SetVertexCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

Vector3 LineRenderer::WorldPoint(int i) const {
    const Vector3& p = positions_[static_cast<size_t>(i)];
    return useWorldSpace ? p : transform()->localToWorldMatrix().MultiplyPoint3x4(p);
}

void LineRenderer::PrepareForCamera(const Camera& camera) {
    auto& v = mesh_.MutableVertices();
    auto& c = mesh_.MutableColors();
    auto& uv = mesh_.MutableUVs();
    auto& t = mesh_.MutableTriangles(0);
    v.clear();
    c.clear();
    uv.clear();
    t.clear();
    mesh_.MutableNormals().clear();
    int n = positionCount();
    // The fraction k divides by n - 1, so fewer than two points leave the mesh empty.
    if (n >= 2) {
        Vector3 eye = camera.cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero());
        for (int i = 0; i < n; ++i) {
            Vector3 p = WorldPoint(i);
            // Runs from the previous point to the next, clamped at the ends, so two quads meeting
            // at a point share one side direction and leave no gap. With 3 points the middle one
            // uses point 2 minus point 0.
            Vector3 dir = WorldPoint(std::min(i + 1, n - 1)) - WorldPoint(std::max(i - 1, 0));
            Vector3 side = Vector3::Cross(dir, eye - p).normalized();
            float k = static_cast<float>(i) / static_cast<float>(n - 1);
            float w = Mathf::LerpUnclamped(startWidth, endWidth, k) * 0.5f;
            Color col = Color::Lerp(startColor, endColor, k);
            v.push_back(p - side * w);
            v.push_back(p + side * w);
            c.push_back(col);
            c.push_back(col);
            uv.push_back({k, 0});
            uv.push_back({k, 1});
            if (i > 0) {
                // Joins the vertex pair of the previous point to this one's: at i = 2, b is 2 and
                // the triangles are 2, 3, 5 and 2, 5, 4.
                int b = 2 * (i - 1);
                t.insert(t.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
            }
        }
    }
    mesh_.RecalculateBounds();
    mesh_.MarkChanged();
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(WorldPoint(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // The band reaches half its width from the points in a direction that depends on the camera,
    // so every axis grows by half the wider end: widths 0.2 and 0.6 add 0.3.
    b.extents += Vector3::one() * (std::max(startWidth, endWidth) * 0.5f);
    return b;
}

CS_REGISTER_COMPONENT(LineRenderer)

}  // namespace cs
