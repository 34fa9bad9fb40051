#pragma once
// The ball's trail: a camera-facing band of quads through sampled points that age and expire.
// Points age only in frames that rebuild the mesh; the mesh is rebuilt when an end of the band moved
// on screen or a short time passed, and the step costs nothing 2 s after emission stopped.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace cs {

class Camera;
class MeshRenderer;

class TimedTrailRenderer : public Behaviour {
    CS_COMPONENT(TimedTrailRenderer, Behaviour)
public:
    struct Point {
        float time = 0.0f;  ///< age in seconds
        Vector3 position;   ///< world
        bool lineBreak = false;  ///< emission stopped after this point: no band joins it to the next
    };

    static void Describe(Fields<TimedTrailRenderer>& f);

    /// New points are sampled (the ball switches it).
    bool emit = false;
    std::shared_ptr<Material> material;
    /// Age after which a point expires.
    float lifeTime = 1.0f;
    /// Colours along a point's age, new to expired; none: white fading out.
    std::vector<Color> colors;
    /// Band widths along a point's age; none: width 1.
    std::vector<float> sizes;
    /// Texture u per world unit of band length.
    float uvLengthScale = 0.01f;
    /// u grows by segment length (true) or by its square (false).
    bool higherQualityUVs = true;
    /// Screen movement in pixels that forces a rebuild.
    int movePixelsForRebuild = 6;
    /// Seconds after which a rebuild is forced.
    float maxRebuildTime = 0.1f;
    float minVertexDistance = 0.1f;
    float maxVertexDistance = 10.0f;
    /// Bend in degrees between the last two segments above which a new point is added.
    float maxAngle = 3.0f;

    // Run-time state.
    Ref<MeshRenderer> mainRenderer;
    /// Oldest first.
    std::vector<Point> points;
    /// The trail object "Trail", at an identity world pose; its vertices are world positions.
    Ref<GameObject> o;
    Vector3 lastPosition;
    Vector3 lastCameraPosition1, lastCameraPosition2;
    float lastRebuildTime = 0.0f;
    bool lastFrameEmit = true;
    float lastEmitTime = 10.0f;
    Ref<Camera> mainCamera;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Empties the band (nothing when the trail object is gone).
    void Clear();

private:
    void Sample(float sq);
    bool NeedsRebuild();
    void Age();
    void BuildMesh();
    float Bend() const;
};

}  // namespace cs
