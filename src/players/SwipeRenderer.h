/*
 * Keeps the state of a trail that follows a moving object: the recorded points, the material and
 * the buffers for its mesh. Start calls Hide, so the trail begins hidden.
 */
#pragma once
// A fading ribbon drawn behind a moving node (the swipe's trail).
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"

namespace cs {

class SwipeRenderer : public SingletonScript<SwipeRenderer> {
    CS_COMPONENT(SwipeRenderer, SingletonScript<SwipeRenderer>)
public:
    // One sample of the trail; a new point has size 0.12 and no line break unless these are set.
    struct Point {
        Vector3 position;
        bool lineBreak = false;
        float size = 0.12f;
    };
    static void Describe(Fields<SwipeRenderer>& f);

    // Switched from outside: SwipeUI sets it when a press begins and clears it on release.
    bool emit = true;
    std::shared_ptr<Material> material;
    float uvLengthScale = 0.01f;
    bool higherQualityUVs = true;
    std::vector<Point> points;
    Ref<GameObject> trailObject;
    bool lastFrameEmit = true;
    Ref<MeshFilter> meshFilter;
    Ref<Transform> cameraTransform;
    float deltaTime = 0.0f;

    void Awake() override;
    void Start() override { Hide(); }
    void OnDestroy() override;
    void LateUpdate() override;
    void Show();
    void Hide();

private:
    void UpdatePoints();
    void Rebuild();
    void SetRendererOn(bool on);

    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    std::vector<int> triangles_;
};

}  // namespace cs
