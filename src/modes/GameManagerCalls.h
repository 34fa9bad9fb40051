#pragma once
// Camera hand-over shared by the game manager and its versus and match screens.
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "presentation/GameCamera.h"

namespace cs::flow {

/// The camera eases toward t at that rate (1000 snaps); without a camera rig the main camera snaps at once.
inline void CameraFollowTransform(GameCamera* cam, Transform* t, float smoothing) {
    if (!t) return;
    if (cam) {
        cam->FollowTransform = t;
        cam->smoothing = smoothing;
        cam->SetState(GameCamera::State::FollowTransform, true);
        return;
    }
    if (Camera* main = Camera::main()) main->transform()->SetPositionAndRotation(t->position(), t->rotation());
}

}  // namespace cs::flow
