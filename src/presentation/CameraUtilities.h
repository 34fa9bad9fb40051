#pragma once
// Scripted pans of the camera rig and animated field-of-view changes, both in real time.
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class Camera;

/// Easing of a zoom.
enum class InterpolationFunction { Lerp = 0, Hermite = 1, Berp = 2 };
/// Easing of a pan (positions per component, rotations by the same factor).
enum class Vector3InterpolationFunction { Lerp = 0, Hermite = 1, Berp = 2 };

/// Sits on the main camera. All pans share one running flag and all zooms another: the first of
/// them to finish stops the others where they are.
class CameraUtilities : public Behaviour {
    CS_COMPONENT(CameraUtilities, Behaviour)
public:
    static void Describe(Fields<CameraUtilities>& f);

    /// The transform pans move: the camera rig.
    Ref<Transform> cameraTransform;
    /// Set while any pan of this world runs; clearing it stops every pan at its next step.
    static constexpr WorldStatic<bool> panning{};
    /// Set while any zoom of this world runs; clearing it stops every zoom at its next step.
    static constexpr WorldStatic<bool> zooming{};

    /// Pans the main camera's rig from the pose of start to the pose of end in length real seconds;
    /// with updateEnds the end pose is read again at every step. Null handle without a main camera rig.
    static RoutineHandle PanCamera(Transform* start, Transform* end, float length, bool updateEnds,
                                   Vector3InterpolationFunction iFunc = Vector3InterpolationFunction::Lerp);
    /// Animates the main camera's field of view from start to end in length real seconds.
    static RoutineHandle ZoomCamera(float start, float end, float length,
                                    InterpolationFunction iFunc = InterpolationFunction::Lerp);
    /// The same pan, started on this component.
    RoutineHandle Pan(Transform* start, Transform* end, float length, bool updateEnds,
                      Vector3InterpolationFunction iFunc = Vector3InterpolationFunction::Lerp);
    /// The same zoom, started on this component.
    RoutineHandle Zoom(float start, float end, float length, InterpolationFunction iFunc = InterpolationFunction::Lerp);
    void StopPan() { panning = false; }
    void StopZoom() { zooming = false; }
    /// True when the main camera is within sqrt(0.1) of a.
    static bool AtTransform(Transform* a);

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    static CameraUtilities* OnMainCamera();
    static Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }
    static void Place(Transform& t, const Pose& start, const Pose& end, float f, Vector3InterpolationFunction iFunc);
    Routine PanHelper(Ref<Transform> end, Pose from, Pose to, float length, bool updateEnds,
                      Vector3InterpolationFunction iFunc);
    Routine ZoomHelper(Ref<Camera> camera, float start, float end, float length, InterpolationFunction iFunc);
};

}  // namespace cs
