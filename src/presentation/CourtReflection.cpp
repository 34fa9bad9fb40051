#include "presentation/CourtReflection.h"

#include <algorithm>
#include <string>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "presentation/QualityManager.h"

namespace cs {

CS_REGISTER_COMPONENT(CourtReflection)

namespace {

/// What reaches no higher than the mirror plane shows nothing in the mirror (the lines painted on the
/// floor end on it); the mirrored pass culls with its near plane raised by this much to leave it out.
constexpr float kCullAbovePlane = 1e-3f;

/// Widens lo..hi (normalised device x and y) to hold the clip-space point p.
void Widen(const Vector4& p, Vector2& lo, Vector2& hi) {
    const Vector2 d(p.x / p.w, p.y / p.w);
    lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
    hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
}

}  // namespace

void CourtReflection::Describe(Fields<CourtReflection>& f) {
    f.Add("m_DisablePixelLights", &CourtReflection::m_DisablePixelLights)
        .Add("m_TextureSize", &CourtReflection::m_TextureSize)
        .Within(1, 4096)
        .Add("m_ClipPlaneOffset", &CourtReflection::m_ClipPlaneOffset)
        .Add("m_ReflectLayers", &CourtReflection::m_ReflectLayers);
}

void CourtReflection::Awake() {
    renderer = GetComponent<Renderer>();
    if (QualitySettings::GetQualityLevel() <= QualityManager::kLowLevel) {
        m_ReflectionTexture.reset();
        if (Renderer* r = renderer.get(); r && r->sharedMaterial()) r->material()->SetShader(Shader::Find("Mobile/VertexLit"));
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    m_TextureSize = 256;
}

void CourtReflection::OnDisable() {
    m_ReflectionTexture.reset();
    // The destroyed texture reads as none on the reflection camera and the floor's materials too.
    if (Camera* cam = reflectionCamera.get()) cam->targetTexture.reset();
    static const int reflectionTex = Shader::PropertyToID("_ReflectionTex");
    if (Renderer* r = renderer.get())
        for (const auto& m : r->sharedMaterials())
            if (m && m->HasProperty(reflectionTex)) m->SetTexture(reflectionTex, nullptr);
}

void CourtReflection::OnWillRenderObject() {
    Renderer* r = renderer.get();
    if (!enabled() || !r || !r->sharedMaterial() || !r->enabled()) return;
    Camera* current = Camera::current;
    if (!current) return;
    if (!reflectionCamera) FindOrCreateReflectionCamera(*current);
    if (s_InsideRendering) return;  // the reflection camera itself drawing the floor
    s_InsideRendering = true;
    CreateMirrorObjects();
    const int oldPixelLights = QualitySettings::pixelLightCount;
    if (m_DisablePixelLights) QualitySettings::pixelLightCount = 0;
    if (Camera* reflection = reflectionCamera.get()) {
        DrawReflection(*current, *reflection);
        HandToMaterials(*current);
    }
    if (m_DisablePixelLights) QualitySettings::pixelLightCount = oldPixelLights;
    s_InsideRendering = false;
}

void CourtReflection::DrawReflection(Camera& current, Camera& reflection) {
    const Vector3 pos = transform()->position();
    const Vector3 normal = Vector3::up();
    UpdateCameraModes(current, reflection);
    const Vector4 plane(normal.x, normal.y, normal.z, -Vector3::Dot(normal, pos) - m_ClipPlaneOffset);
    const Matrix4x4 reflectionMatrix = CalculateReflectionMatrix(plane);
    const Vector3 oldPos = current.transform()->position();
    const Vector3 newPos = reflectionMatrix.MultiplyPoint3x4(oldPos);
    reflection.SetWorldToCameraMatrix(current.worldToCameraMatrix() * reflectionMatrix);
    const Vector4 clipPlane = CameraSpacePlane(reflection, pos, normal, 1.0f);
    Matrix4x4 projection = current.projectionMatrix();
    CalculateObliqueMatrix(projection, clipPlane);
    reflection.SetProjectionMatrix(projection);
    // The floor shows the mirror only where it lies on the current camera's picture, and only what is
    // above the plane: the pass culls to that.
    Matrix4x4 cullProjection = current.projectionMatrix();
    CalculateObliqueMatrix(cullProjection, CameraSpacePlane(reflection, pos + normal * kCullAbovePlane, normal, 1.0f));
    reflection.SetCullingMatrix(FloorCoverage(current) * cullProjection * reflection.worldToCameraMatrix());
    reflection.cullingMask = m_ReflectLayers & ~(1 << kNeverReflectedLayer);
    reflection.targetTexture = m_ReflectionTexture;
    // The mirror turns the winding of every triangle round.
    GL::invertCulling = true;
    Transform* t = reflection.transform();
    t->SetPosition(newPos);
    const Vector3 euler = current.transform()->eulerAngles();
    t->SetEulerAngles({0, euler.y, euler.z});
    reflection.Render();
    t->SetPosition(oldPos);
    GL::invertCulling = false;
}

Matrix4x4 CourtReflection::FloorCoverage(const Camera& current) const {
    const Bounds box = renderer->bounds();
    const Vector3 lo3 = box.min(), hi3 = box.max();
    const Matrix4x4 viewProj = current.projectionMatrix() * current.worldToCameraMatrix();
    Vector4 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = viewProj * Vector4((i & 1) ? hi3.x : lo3.x, (i & 2) ? hi3.y : lo3.y, (i & 4) ? hi3.z : lo3.z, 1);
    // The box's corners in front of the near plane (z > -w), and where its edges cross that plane.
    Vector2 lo(1, 1), hi(-1, -1);
    for (int i = 0; i < 8; ++i) {
        const float di = corner[i].z + corner[i].w;
        if (di > 0) Widen(corner[i], lo, hi);
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i) continue;
            const float dj = corner[j].z + corner[j].w;
            if ((di > 0) != (dj > 0)) Widen(corner[i] + (corner[j] - corner[i]) * (di / (di - dj)), lo, hi);
        }
    }
    // The floor reads the mirror with filtering, through the blur: what lies that far off its
    // picture still colours its edge.
    const BlurEffect* blur = reflectionCamera ? reflectionCamera->GetComponent<BlurEffect>() : nullptr;
    const float reach = (1.0f + (blur ? blur->ReachInTexels() : 0.0f)) * 2.0f / static_cast<float>(m_TextureSize);
    lo = {std::max(lo.x - reach, -1.0f), std::max(lo.y - reach, -1.0f)};
    hi = {std::min(hi.x + reach, 1.0f), std::min(hi.y + reach, 1.0f)};
    Matrix4x4 stretch = Matrix4x4::identity();
    if (lo.x >= hi.x || lo.y >= hi.y) return stretch;  // not on the picture: nothing to narrow to
    // lo..hi onto -1..1, in clip space (x' = s (x - c w)).
    const Vector2 scale(2 / (hi.x - lo.x), 2 / (hi.y - lo.y));
    stretch(0, 0) = scale.x;
    stretch(0, 3) = -scale.x * (lo.x + hi.x) * 0.5f;
    stretch(1, 1) = scale.y;
    stretch(1, 3) = -scale.y * (lo.y + hi.y) * 0.5f;
    return stretch;
}

void CourtReflection::HandToMaterials(const Camera& current) {
    static const int reflectionTex = Shader::PropertyToID("_ReflectionTex");
    static const int projMatrix = Shader::PropertyToID("_ProjMatrix");
    const auto& materials = renderer->sharedMaterials();
    for (const auto& m : materials)
        if (m && m->HasProperty(reflectionTex)) m->SetTexture(reflectionTex, m_ReflectionTexture);
    const Matrix4x4 scaleOffset = Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    // The floor's shader applies this to its mesh's own vertices, which this engine keeps unscaled:
    // the object's whole local-to-world matrix takes them to the world.
    const Matrix4x4 projection =
        scaleOffset * current.projectionMatrix() * current.worldToCameraMatrix() * transform()->localToWorldMatrix();
    for (const auto& m : materials)
        if (m) m->SetMatrix(projMatrix, projection);
}

void CourtReflection::FindOrCreateReflectionCamera(const Camera& current) {
    if (transform()->childCount() > 0)
        if (Camera* found = GetComponentInChildren<Camera>()) {
            reflectionCamera = found;
            return;
        }
    CreateReflectionCamera(current);
}

void CourtReflection::CreateReflectionCamera(const Camera& current) {
    GameObject* go = GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                        std::to_string(current.GetInstanceID()));
    Camera* cam = go->AddComponent<Camera>();
    cam->SetEnabled(false);
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    go->transform()->SetParent(transform());
    cam->allowMSAA = false;
    cam->useOcclusionCulling = false;
    cam->roundSegmentsAtMost = kMirrorRoundSegments;
    BlurEffect* blur = go->AddComponent<BlurEffect>();
    blur->downsample = 2;
    blur->blurSize = 1.0f;
    blur->blurIterations = 1;
    reflectionCamera = cam;
}

void CourtReflection::CreateMirrorObjects() {
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        m_ReflectionTexture = std::make_shared<RenderTexture>(m_TextureSize, m_TextureSize, 16);
        m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(GetInstanceID());
        m_ReflectionTexture->isPowerOfTwo = true;
        m_ReflectionTexture->hideFlags = HideFlags::DontSave;
        m_OldReflectionTextureSize = m_TextureSize;
    }
    if (Camera* cam = reflectionCamera.get()) cam->SetEnabled(false);
}

void CourtReflection::UpdateCameraModes(const Camera& src, Camera& dest) {
    dest.clearFlags = CameraClearFlags::SolidColor;
    dest.backgroundColor = Color::white();
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.SetAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
}

Matrix4x4 CourtReflection::CalculateReflectionMatrix(const Vector4& p) {
    Matrix4x4 m;
    m(0, 0) = 1 - 2 * p.x * p.x;
    m(0, 1) = -2 * p.x * p.y;
    m(0, 2) = -2 * p.x * p.z;
    m(0, 3) = -2 * p.w * p.x;
    m(1, 0) = -2 * p.y * p.x;
    m(1, 1) = 1 - 2 * p.y * p.y;
    m(1, 2) = -2 * p.y * p.z;
    m(1, 3) = -2 * p.w * p.y;
    m(2, 0) = -2 * p.z * p.x;
    m(2, 1) = -2 * p.z * p.y;
    m(2, 2) = 1 - 2 * p.z * p.z;
    m(2, 3) = -2 * p.w * p.z;
    m(3, 0) = 0;
    m(3, 1) = 0;
    m(3, 2) = 0;
    m(3, 3) = 1;
    return m;
}

Vector4 CourtReflection::CameraSpacePlane(const Camera& camera, const Vector3& position, const Vector3& normal,
                                          float sideSign) const {
    const Vector3 offsetPos = position + normal * m_ClipPlaneOffset;
    const Matrix4x4& w = camera.worldToCameraMatrix();
    const Vector3 cpos = w.MultiplyPoint3x4(offsetPos);
    const Vector3 cnormal = w.MultiplyVector(normal).normalized() * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

void CourtReflection::CalculateObliqueMatrix(Matrix4x4& projection, const Vector4& c) {
    const Vector4 q = projection.inverse() * Vector4(sgn(c.x), sgn(c.y), 1.0f, 1.0f);
    const float scale = 2.0f / (c.x * q.x + c.y * q.y + c.z * q.z + c.w * q.w);
    const Vector4 k(c.x * scale, c.y * scale, c.z * scale, c.w * scale);
    // GL clip space: the near plane is row 3 + row 2, so row 2 = k - row 3 puts it on the clip plane.
    projection(2, 0) = k.x - projection(3, 0);
    projection(2, 1) = k.y - projection(3, 1);
    projection(2, 2) = k.z - projection(3, 2);
    projection(2, 3) = k.w - projection(3, 3);
}

}  // namespace cs
