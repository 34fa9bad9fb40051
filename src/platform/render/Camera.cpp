/*
 * Derives a camera's matrices from its transform and settings, and converts points between world,
 * viewport and screen with them. World points pass through camera and clip space to the viewport
 * and then to pixels; the way back uses the inverse projection to find the line of sight under a
 * point. Matrices are computed on demand and cached, while one set by hand takes precedence until
 * it is reset. Drawing and the list of cameras are left to the render module, which a camera joins
 * when enabled.
 */
#include "platform/render/Camera.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderModule.h"

namespace cs {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr EnumName<CameraClearFlags> values[] = {{"Skybox", CameraClearFlags::Skybox},
                                                            {"SolidColor", CameraClearFlags::SolidColor},
                                                            {"Depth", CameraClearFlags::Depth},
                                                            {"Nothing", CameraClearFlags::Nothing}};
};


void Camera::Describe(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
    f.Add("orthographic", &Camera::orthographic);
    f.Add("orthographicSize", &Camera::orthographicSize);
    f.Add("cullingMask", &Camera::cullingMask);
    f.Add("depth", &Camera::depth);
    f.Add("clearFlags", &Camera::clearFlags);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("rect", &Camera::rect);
    f.Add("depthTextureMode", &Camera::depthTextureMode);
}

// With rect {0.5, 0, 0.5, 1} on a 1920 x 1080 target this gives {960, 0, 960, 1080}. The values
// are not rounded.
Rect Camera::pixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Zero or less in aspect_ means not set. A viewport without height gives 1 instead of a division
// by zero.
float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Refills both pose matrices when the transform's version has moved on. The cache starts at
// version 0, so a transform reporting 0 would count as already read.
void Camera::UpdatePose() const {
    const Transform* t = transform();
    const uint32_t version = t->worldVersion();
    if (pose_.version == version) return;
    pose_.version = version;
    // Scale stays at one so that a scaled object does not stretch the picture and camera-space z
    // stays in world units.
    pose_.toWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    pose_.view = pose_.toWorld.inverse();
}

// The reference points into the camera: a later call after a move overwrites it, so copy the
// matrix to compare two poses.
const Matrix4x4& Camera::worldToCameraMatrix() const {
    if (viewSet_) return view_;
    UpdatePose();
    return pose_.view;
}

const Matrix4x4& Camera::cameraToWorldMatrix() const {
    if (viewSet_) return viewInverse_;
    UpdatePose();
    return pose_.toWorld;
}

// The inverse is stored along with the matrix so that cameraToWorldMatrix stays its exact
// counterpart.
void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    view_ = m;
    viewInverse_ = m.inverse();
    viewSet_ = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    projectionInverse_ = m.inverse();
    projectionSet_ = true;
}

const Matrix4x4& Camera::projectionMatrix() const {
    if (projectionSet_) return projection_;
    ProjectionCache& c = projectionCache_;
    // The aspect is compared by value because a resized screen or target changes it without any
    // camera field changing. A new setting that shapes the matrix must join this comparison.
    const float a = aspect();
    if (c.valid && c.orthographic == orthographic && c.fieldOfView == fieldOfView && c.aspect == a &&
        c.nearClip == nearClipPlane && c.farClip == farClipPlane && c.size == orthographicSize)
        return c.matrix;
    c = {true, orthographic, fieldOfView, a, nearClipPlane, farClipPlane, orthographicSize, {}, {}};
    if (orthographic) {
        // A size of 5 at aspect 1.6 spans -8..8 across and -5..5 up.
        float h = orthographicSize, w = orthographicSize * a;
        c.matrix = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        c.matrix = Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
    }
    c.inverse = c.matrix.inverse();
    return c.matrix;
}

const Matrix4x4& Camera::inverseProjection() const {
    if (projectionSet_) return projectionInverse_;
    // Called for its effect: it refreshes the cache, inverse included, before that is read.
    projectionMatrix();
    return projectionCache_.inverse;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(cam, 1);
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // Clip x 2 with w 4 gives (0.5 + 1) * 0.5 = 0.75. z is the camera-space distance, not clip
    // depth, which is what ViewportToWorldPoint takes back; it is negative behind the camera,
    // where x and y still get values.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    // An empty viewport gives 0 instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

namespace {
/// Camera-space points on the near and far planes under a viewport point.
void NearFar(const Matrix4x4& inv, const Vector3& v, Vector3& nearP, Vector3& farP) {
    // Viewport 0..1 becomes clip -1..1, so 0.75 turns into 0.5; z is -1 on the near plane and 1 on
    // the far one.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    nearP = inv.MultiplyPoint({nx, ny, -1});
    farP = inv.MultiplyPoint({nx, ny, 1});
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Vector3 a, b;
    NearFar(inverseProjection(), v, a, b);
    float dz = b.z - a.z;
    // Camera z grows evenly along the line from a to b, so t follows from the wanted distance:
    // planes at 1 and 11 with z 6 give 0.5. The lerp is unclamped, so distances beyond either
    // plane work too.
    float t = std::fabs(dz) > 1e-9f ? (v.z - a.z) / dz : 0;
    return cameraToWorldMatrix().MultiplyPoint3x4(Vector3::LerpUnclamped(a, b, t));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 a, b;
    NearFar(inverseProjection(), v, a, b);
    const Matrix4x4& toWorld = cameraToWorldMatrix();
    Vector3 wa = toWorld.MultiplyPoint3x4(a), wb = toWorld.MultiplyPoint3x4(b);
    // Taking the direction from two points serves both projections: orthographic rays run parallel
    // from different origins, perspective ones spread.
    return Ray(wa, wb - wa);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() { RenderModule::Get().RenderCamera(*this); }

Camera* Camera::main() { return RenderModule::Get().MainCamera(); }
int Camera::allCamerasCount() { return static_cast<int>(RenderModule::Get().cameras().size()); }

void Camera::OnEnable() { RenderModule::Get().AddCamera(this); }
void Camera::OnDisable() {
    // Cameras can be disabled while no engine is current, and then the module is not asked for.
    if (Engine::HasCurrent()) RenderModule::Get().RemoveCamera(this);
}

CS_REGISTER_COMPONENT(Camera)

}  // namespace cs
