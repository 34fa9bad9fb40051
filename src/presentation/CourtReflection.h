#pragma once
// The floor's blurred mirror image: each camera that draws the floor first draws the scene mirrored in
// the floor's plane from a hidden camera into a small texture, which the floor's shader samples at the
// projected position of each floor point. Off (and a plain shader on the floor) at the low levels.
#include <memory>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"
#include "platform/render/Texture.h"

namespace cs {

class Camera;
class Renderer;

class CourtReflection : public Behaviour {
    CS_COMPONENT(CourtReflection, Behaviour)
public:
    static void Describe(Fields<CourtReflection>& f);

    /// Per-pixel lights are switched off while the reflection is drawn.
    bool m_DisablePixelLights = true;
    /// Width and height of the reflection texture (256 from creation on).
    int m_TextureSize = 256;
    /// How far the mirror and clip planes sit above the floor, along its normal.
    float m_ClipPlaneOffset = 0.07f;
    /// Layers drawn into the reflection; layer 4 never is.
    int m_ReflectLayers = -1;

    /// The hidden camera that draws the mirrored scene (made at the first pass).
    Ref<Camera> reflectionCamera;
    std::shared_ptr<RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    /// The floor's renderer, taken when the component is created.
    Ref<Renderer> renderer;
    /// Set while any floor's reflection is being drawn, so no reflection starts inside another.
    static constexpr WorldStatic<bool> s_InsideRendering{};

    /// The layer that is never reflected.
    static constexpr int kNeverReflectedLayer = 4;
    /// Segments the mirrored pass draws round meshes with: the blur shrinks the mirror to a 64-texel
    /// grid, where a curve of more shows nothing more.
    static constexpr int kMirrorRoundSegments = 6;

    void Awake() override;
    void OnWillRenderObject() override;
    void OnDisable() override;

    /// The matrix that mirrors points in plane (n.x, n.y, n.z, d) with n of unit length.
    static Matrix4x4 CalculateReflectionMatrix(const Vector4& plane);
    /// Makes the near plane of a GL projection (clip depth -1..1) the camera-space plane clipPlane,
    /// keeping its far corner: what lies on the plane's negative side is clipped away.
    static void CalculateObliqueMatrix(Matrix4x4& projection, const Vector4& clipPlane);
    /// The world plane through position with that normal, raised by the clip offset, in the camera's
    /// space (sideSign flips it).
    Vector4 CameraSpacePlane(const Camera& camera, const Vector3& position, const Vector3& normal, float sideSign) const;

private:
    void FindOrCreateReflectionCamera(const Camera& current);
    void CreateReflectionCamera(const Camera& current);
    void CreateMirrorObjects();
    static void UpdateCameraModes(const Camera& src, Camera& dest);
    void DrawReflection(Camera& current, Camera& reflection);
    /// Stretches the part of the current camera's clip volume that the floor covers, with the texels
    /// around it that its filtered reads of the blurred mirror reach, over the whole volume (the
    /// identity when the floor is not on its picture).
    Matrix4x4 FloorCoverage(const Camera& current) const;
    void HandToMaterials(const Camera& current);
    static float sgn(float a) { return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f); }
};

}  // namespace cs
