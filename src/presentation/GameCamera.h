#pragma once
// The scene singleton that drives the camera rig. So far: its states, the state the court asks for,
// and the interface blocker (a collider in front of the interface camera that dialogs switch on while
// they are up, so the joystick takes no new touch).
#include "foundation/SingletonScript.h"

namespace cs {

class Player;
class Collider;

class GameCamera : public SingletonScript<GameCamera> {
    CS_COMPONENT(GameCamera, SingletonScript<GameCamera>)
public:
    static void Describe(Fields<GameCamera>& f);

    enum class State : int {
        Idle = 0,
        Action = 1,
        FollowingPlayer = 2,
        FollowingPlayerWhileDunking = 3,
        FollowingBall = 4,
        ZoomOnPlayer = 5,
        PlayerCloseUp = 6,
        FollowTransform = 7,
        FreeThrow = 8,
        ReplayCamera = 9,
        CenterCourt = 10,
    };

    /// The player the camera follows in its following states.
    Ref<Player> FollowingPlayer;
    float defaultFOV = 28.0f;
    /// The field of view play returns to (after a dunk's zoom).
    float FOVForMode() const { return defaultFOV; }
    /// Enabled while a dialog is shown.
    Ref<Collider> inputBlocker;
    /// How fast the rig eases toward its target in the following states.
    float smoothing = 4.0f;
    /// The transform the rig follows in the FollowTransform state.
    Ref<Transform> FollowTransform;

    State GetState() const { return state; }
    /// Enters a camera state (snapping at once when immediate).
    void SetState(State camState, bool immediate) {
        state = camState;
        (void)immediate;
    }

private:
    State state = State::Idle;
};

}  // namespace cs
