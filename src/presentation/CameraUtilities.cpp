/*
 * Moves the camera rig between two poses and animates the field of view, each as a routine that
 * advances once per frame. The static entry points find the component on the main camera and pass
 * the request to its Pan or Zoom, which check their inputs, set the shared running flag and start
 * the helper. The helper steps until its time is up or the flag is cleared. Failed checks log an
 * error and give back an empty handle.
 */
#include "presentation/CameraUtilities.h"

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(CameraUtilities)

void CameraUtilities::Describe(Fields<CameraUtilities>& f) { f.Add("cameraTransform", &CameraUtilities::cameraTransform); }

// Looks the component up on every call, so a request goes to whichever camera is main at that
// moment.
CameraUtilities* CameraUtilities::OnMainCamera() {
    Camera* main = Camera::main();
    CameraUtilities* utilities = main ? main->GetComponent<CameraUtilities>() : nullptr;
    if (!utilities) Log::Error("CameraUtilities: the main camera has no CameraUtilities");
    return utilities;
}

RoutineHandle CameraUtilities::PanCamera(Transform* start, Transform* end, float length, bool updateEnds,
                                         Vector3InterpolationFunction iFunc) {
    CameraUtilities* utilities = OnMainCamera();
    return utilities ? utilities->Pan(start, end, length, updateEnds, iFunc) : RoutineHandle{};
}

RoutineHandle CameraUtilities::ZoomCamera(float start, float end, float length, InterpolationFunction iFunc) {
    CameraUtilities* utilities = OnMainCamera();
    return utilities ? utilities->Zoom(start, end, length, iFunc) : RoutineHandle{};
}

RoutineHandle CameraUtilities::Pan(Transform* start, Transform* end, float length, bool updateEnds,
                                   Vector3InterpolationFunction iFunc) {
    if (!start || !end || !cameraTransform) {
        Log::Error("CameraUtilities: a pan needs a start, an end and a cameraTransform");
        return {};
    }
    // Set before the routine starts, because the helper can take its first step inside
    // StartRoutine: with a length of 0 it places the end pose and clears the flag there, and
    // setting it afterwards would leave it on with no pan running.
    panning = true;
    return StartRoutine("PanHelper", PanHelper(end, PoseOf(*start), PoseOf(*end), length, updateEnds, iFunc));
}

RoutineHandle CameraUtilities::Zoom(float start, float end, float length, InterpolationFunction iFunc) {
    Camera* main = Camera::main();
    if (!main) {
        Log::Error("CameraUtilities: there is no main camera to zoom");
        return {};
    }
    // The helper gets the camera found here, so a zoom stays with it even if another camera
    // becomes main meanwhile.
    zooming = true;
    return StartRoutine("ZoomHelper", ZoomHelper(Ref<Camera>(main), start, end, length, iFunc));
}

bool CameraUtilities::AtTransform(Transform* a) {
    Camera* main = Camera::main();
    if (!a || !main) return false;
    // Compares squared distances to avoid a square root; the limit of 0.1 is a distance of about
    // 0.316.
    return (main->transform()->position() - a->position()).sqrMagnitude() < 0.1f;
}

void CameraUtilities::Place(Transform& t, const Pose& start, const Pose& end, float f,
                            Vector3InterpolationFunction iFunc) {
    // Slerp takes a single factor, so the easing curve is first run from 0 to 1 and its result
    // drives the rotation, which keeps the turn in step with the move.
    switch (iFunc) {
        case Vector3InterpolationFunction::Hermite:
            t.SetPositionAndRotation(Vector3x::Hermite(start.position, end.position, f),
                                     Quaternion::Slerp(start.rotation, end.rotation, Mathfx::Hermite(0, 1, f)));
            break;
        case Vector3InterpolationFunction::Berp:
            t.SetPositionAndRotation(Vector3x::Berp(start.position, end.position, f),
                                     Quaternion::Slerp(start.rotation, end.rotation, Mathfx::Berp(0, 1, f)));
            break;
        default:
            t.SetPositionAndRotation(Vector3::Lerp(start.position, end.position, f),
                                     Quaternion::Slerp(start.rotation, end.rotation, f));
            break;
    }
}

Routine CameraUtilities::PanHelper(Ref<Transform> end, Pose from, Pose to, float length, bool updateEnds,
                                   Vector3InterpolationFunction iFunc) {
    float timer = 0.0f;
    for (;;) {
        // Reached one frame after the timer passes length, this writes the exact end pose,
        // whatever factor the last step used.
        if (timer >= length) {
            if (Transform* rig = cameraTransform.get()) rig->SetPositionAndRotation(to.position, to.rotation);
            panning = false;
            co_return;
        }
        timer += Utilityx::DeltaTime();  // real time: pause and slow motion do not slow a pan
        // A cleared flag ends the pan before anything is written, so the rig stays where the
        // previous step left it.
        if (!panning) co_return;
        // Only the end is followed; from stays as captured at the start. If the end transform is
        // gone, the last pose read from it remains the target.
        if (updateEnds)
            if (Transform* e = end.get()) to = PoseOf(*e);
        if (Transform* rig = cameraTransform.get()) Place(*rig, from, to, timer / length, iFunc);
        co_await NextFrame{};
    }
}

Routine CameraUtilities::ZoomHelper(Ref<Camera> camera, float start, float end, float length,
                                    InterpolationFunction iFunc) {
    float timer = 0.0f;
    for (;;) {
        // With length 1 and steps of 0.4 s the factors are 0.4, 0.8 and 1 (held down from 1.2);
        // the next frame lands here and sets end itself.
        if (timer >= length) {
            if (Camera* c = camera.get()) c->fieldOfView = end;
            zooming = false;
            co_return;
        }
        timer += Utilityx::DeltaTime();
        if (!zooming) co_return;
        // The factor is held at 1 so the last step before the end never overshoots the end value.
        const float f = Mathf::Clamp01(timer / length);
        if (Camera* c = camera.get()) {
            if (iFunc == InterpolationFunction::Lerp)
                c->fieldOfView = Mathfx::Lerp(start, end, f);
            else if (iFunc == InterpolationFunction::Hermite)
                c->fieldOfView = Mathfx::Hermite(start, end, f);
        }
        co_await NextFrame{};
    }
}

}  // namespace cs
