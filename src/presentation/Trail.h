#pragma once
// A scene-placed ribbon oriented by its object's rotation: points age in real time; when emission
// stops the band fades out through its material's "_TintColor" and then removes itself.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace cs {

class Mesh;

class Trail : public Behaviour {
    CS_COMPONENT(Trail, Behaviour)
public:
    struct Point {
        float time = 0.0f;  ///< age in seconds
        float fadeAlpha = 0.0f;
        Vector3 position;
        Quaternion rotation;
        /// A point at the transform's world pose, age 0.
        static Point From(const Transform* t) { return {0.0f, 0.0f, t->position(), t->rotation()}; }
        void update(const Transform* t) { *this = From(t); }
        float timeAlive() const { return time; }
    };

    static void Describe(Fields<Trail>& f);

    /// Source of the band's material; it must have a "_TintColor".
    std::shared_ptr<Material> material;
    /// The trail object's copy of material.
    std::shared_ptr<Material> instanceMaterial;
    bool emit = true;
    float lifeTime = 1.0f;
    float lifeTimeRatio = 1.0f;
    float fadeOutRatio = 0.0f;
    std::vector<Color> colors;
    std::vector<float> widths;
    float maxAngle = 2.0f;
    float minVertexDistance = 0.1f;
    float maxVertexDistance = 1.0f;
    float optimizeAngleInterval = 0.1f;
    float optimizeDistanceInterval = 0.05f;
    int optimizeCount = 30;

    // Run-time state.
    Ref<GameObject> trailObj;
    /// Newest first; slot 0 is the moving head. Grows by 50 slots when full.
    std::vector<std::optional<Point>> points = std::vector<std::optional<Point>>(100);
    int pointCnt = 0;

    void Start() override;
    void Update() override;

    /// Empties the trail object's mesh.
    void Clear();
    void insertPoint();

private:
    void AgePoints();
    void Emit();
    void Fade();
    void BuildMesh();
    Mesh* TrailMesh() const;
};

}  // namespace cs
