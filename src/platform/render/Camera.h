#pragma once
// Cameras. Camera space is left-handed like the world: +x right, +y up, +z forward (the view
// direction); worldToCameraMatrix is the inverse of the camera's unscaled pose, and
// projectionMatrix maps that space to GL clip space (Matrix4x4::Perspective / Ortho).
// Screen points are pixels from the lower left, with z the distance along the view direction.
#include <memory>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace cs {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
/// Flags of Camera::depthTextureMode.
enum DepthTextureMode { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureDepthNormals = 2 };

class Camera : public Behaviour {
    CS_COMPONENT(Camera, Behaviour)
public:
    static void Describe(Fields<Camera>& f);

    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    int cullingMask = -1;           ///< layers drawn (bit per layer)
    float depth = 0.0f;             ///< lower depth draws first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1};  ///< viewport in 0..1 of the target
    int depthTextureMode = DepthTextureNone;
    bool useOcclusionCulling = true;
    bool allowMSAA = true;
    /// 0: meshes as built. Else the shared round primitives (spheres, capsules...) built with more
    /// segments are drawn with this many: a small or blurred picture shows no more of their curve.
    int roundSegmentsAtMost = 0;
    std::shared_ptr<RenderTexture> targetTexture;

    /// Width over height: the viewport's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    // The matrices are kept until the camera's pose or projection settings change.
    const Matrix4x4& worldToCameraMatrix() const;
    /// Replaces the transform-derived matrix until ResetWorldToCameraMatrix.
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { viewSet_ = false; }
    const Matrix4x4& projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { projectionSet_ = false; }
    const Matrix4x4& cameraToWorldMatrix() const;
    /// What the render module culls with: projection x worldToCamera unless set, for a pass of
    /// which only a part can show (objects wholly outside its clip volume are not drawn).
    Matrix4x4 cullingMatrix() const { return cullingSet_ ? culling_ : projectionMatrix() * worldToCameraMatrix(); }
    void SetCullingMatrix(const Matrix4x4& m) {
        culling_ = m;
        cullingSet_ = true;
    }
    void ResetCullingMatrix() { cullingSet_ = false; }

    /// Viewport in pixels of the target (the screen or targetTexture).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// Ray from the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// The scene's view-space normals and depth, drawn before this camera's picture in every frame
    /// in which depthTextureMode has DepthTextureDepthNormals (null otherwise): normal x, y in r, g
    /// (as 0.5 + n / 2) and depth / farClipPlane in b + a / 255.
    const std::shared_ptr<RenderTexture>& depthNormalsTexture() const { return depthNormals_; }
    void SetDepthNormalsTexture(std::shared_ptr<RenderTexture> t) { depthNormals_ = std::move(t); }

    /// Draws this camera now (also when disabled), with its callbacks and image effects.
    void Render();

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    /// The camera drawing now (inside render callbacks), or null.
    struct PerWorld {
        Camera* current = nullptr;
    };
    /// The camera rendering now in the current world (null outside its render).
    static constexpr WorldField<&PerWorld::current> current{};
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;
    int registryIndex = -1;

private:
    /// The projection's inverse (rays and screen-to-world points).
    const Matrix4x4& inverseProjection() const;
    void UpdatePose() const;

    float aspect_ = 0;
    std::shared_ptr<RenderTexture> depthNormals_;
    Matrix4x4 view_, viewInverse_;
    Matrix4x4 projection_, projectionInverse_;
    Matrix4x4 culling_;
    bool viewSet_ = false;
    bool projectionSet_ = false;
    bool cullingSet_ = false;
    struct PoseCache {
        uint32_t version = 0;  ///< of the transform's world pose
        Matrix4x4 view, toWorld;
    };
    struct ProjectionCache {
        bool valid = false;
        bool orthographic = false;
        float fieldOfView = 0, aspect = 0, nearClip = 0, farClip = 0, size = 0;
        Matrix4x4 matrix, inverse;
    };
    mutable PoseCache pose_;
    mutable ProjectionCache projectionCache_;
};

}  // namespace cs
