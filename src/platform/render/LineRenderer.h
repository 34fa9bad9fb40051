#pragma once
// A band through a list of points, facing the camera that draws it.
#include <vector>

#include "platform/render/Renderer.h"

namespace cs {

class LineRenderer : public Renderer {
    CS_COMPONENT(LineRenderer, Renderer)
public:
    static void Describe(Fields<LineRenderer>& f);

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Sets the number of points (new points at the origin).
    void SetVertexCount(int n);
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(const Color& start, const Color& end) { startColor = start; endColor = end; }

    const Mesh* DrawMesh() const override { return &mesh_; }
    bool drawsInWorldSpace() const override { return true; }
    void PrepareForCamera(const Camera& camera) override;
    Bounds bounds() const override;

private:
    Vector3 WorldPoint(int i) const;
    std::vector<Vector3> positions_;
    Mesh mesh_;
};

}  // namespace cs
