#pragma once
#include "foundation/SingletonScript.h"
#include "platform/content/Fields.h"
#include "platform/core/Math.h"

namespace cs {

/// Keeps the main camera drifting slowly between small random rotations about its rest rotation.
class CameraSway : public SingletonScript<CameraSway> {
    CS_COMPONENT(CameraSway, SingletonScript<CameraSway>)
public:
    static void Describe(Fields<CameraSway>& f);

    /// Largest turn about each sway axis, in degrees; may change between Stop and Begin.
    float maxAngleOffset = 1.0f;
    /// Seconds of game time per leg; may change between Stop and Begin.
    float swayLength = 1.0f;
    /// The rest local rotation.
    Quaternion originalRotation;
    Vector3 originalUp{0, 1, 0};
    Vector3 originalRight{1, 0, 0};

    /// Starts a sway loop (a second Begin without Stop runs a second loop beside the first).
    void Begin();
    /// Stops every loop and leg and puts the rest rotation back.
    void Stop();
    /// Takes dTrans's local rotation as the rest rotation.
    void SetDefaultOrientation(Transform* dTrans);

    void Awake() override;

private:
    Routine SwayCamera();
    Routine RotateCamera(Quaternion start, Quaternion end);
};

}  // namespace cs
