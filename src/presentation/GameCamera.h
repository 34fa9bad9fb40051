#pragma once
// The scene singleton that drives the camera rig: the object that carries it, with the scene's main
// camera inside. It is always in one state and eases the rig toward that state's pose after every
// frame (the ball watch every physics step): behind the followed player, along the dunk curves around
// a dunker, beside a ball in flight or onto an anchor. Shots, baskets, misses and blocks switch the
// pose by themselves; game flow, menus and presentations drive the rest, and three moments get a
// scripted move: the title pan, the new-game pan and the end-of-game zoom. The interface blocker is a
// collider in front of the interface camera that dialogs switch on while they are up.
#include <string>

#include "foundation/SingletonScript.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Camera;
class CameraAcceleratedTilt;
class CameraShake;
class CameraSway;
class Collider;
class Player;
class Transform;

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

    /// Raised once the rig, and again once the camera's shake, has taken its pose for the frame
    /// (things placed by what the view shows place themselves again then).
    static inline Event<> posedEvent;

    /// Vertical degrees the camera returns to when it follows play.
    float defaultFOV = 28.0f;
    /// Jump shots of the main player are watched from his "shoulder view" anchor.
    bool firstPersonView = false;
    /// The follow pose uses the court's "Main Alt" view; every new game clears it.
    bool useAltView = true;
    /// Easing rate of the anchor and replay states (1000 snaps every frame).
    float smoothing = 3.0f;
    Ref<GameObject> blurCamera;
    /// Enabled while a dialog is shown.
    Ref<Collider> inputBlocker;
    Ref<CameraAcceleratedTilt> acceleratedTilt;
    /// Offsets of the dunk pose from the dunker's hips along world x, y, z, and its Euler angles,
    /// over the dunk's normalised time.
    AnimationCurve xDunkCurvePos = AnimationCurve::Flat({{0, 0}, {0.5f, 0}, {1, -3}});
    AnimationCurve yDunkCurvePos = AnimationCurve::Flat({{0, 8}, {0.5f, -3.5f}, {1, 5}});
    AnimationCurve zDunkCurvePos = AnimationCurve::Flat({{0, -38}, {0.5f, -35}, {1, -48}});
    AnimationCurve xDunkCurveRot = AnimationCurve::Flat({{0, 0}, {0.5f, 0}, {1, 18}});
    AnimationCurve yDunkCurveRot = AnimationCurve::Flat({{0, 0}, {0.5f, 0}, {1, 0}});
    AnimationCurve zDunkCurveRot = AnimationCurve::Flat({{0, 0}, {1, 0}});

    /// The targets; setting one leaves the state alone.
    Ref<Ball> FollowingBall;
    Ref<Player> FollowingPlayer;
    Ref<Transform> FollowTransform;

    Ref<cs::Camera> mainCamera;
    Ref<CameraShake> shake;
    Ref<cs::CameraSway> sway;
    /// The current court's views "Main" and "Main Alt".
    Ref<Transform> mainViewTransform, mainViewAltTransform;
    /// True while the new-game routine waits for its pan; the game manager waits on it.
    bool panningForNewGame = false;
    /// Where the replay state looks.
    Vector3 lookAt;
    /// The smoothed sideways offset of the follow pose.
    float xOffset = 0.0f;

    void SetState(State camState, bool immediate);
    State GetState() const { return state; }
    cs::Camera* Camera() const;
    float FieldOfView() const;
    cs::CameraSway* CameraSway() const;
    float FOVForMode() const { return defaultFOV; }
    void SetFOV(float fov);
    /// Adds to the shake of the main camera.
    void Shake(float amount);

    /// The camera's part of starting a game: a pan onto play in the first single-player game of a
    /// launch, then the follow; a jump onto play otherwise.
    void NewGame(bool firstGame);
    /// Zooms in to 36 degrees over 1.5 s and holds still.
    void EndGame();
    /// Pans onto the court's "Title View" after 4 s; a tap skips to it.
    void PanForTitle();

    /// The heading the desktop's keys and pad steer by, a turn about the vertical: the follow pose's
    /// own (along +z), or the "Main Alt" view's while the alternate pose shows. Neither the sway nor
    /// the easing of the follow, its turn toward the player or a shot's view move it.
    Quaternion SteeringHeading() const;

    // Target poses: pos and rot come in as the rig's pose and go out as the pose the state asks for.
    void FollowingPlayerPosAndRot(Player* p, Vector3& pos, Quaternion& rot);
    void FollowingPlayerWhileDunkingPosAndRot(Player* p, Ball* b, Vector3& pos, Quaternion& rot);
    void FollowingBallPosAndRot(Ball* b, Vector3& pos, Quaternion& rot);

    /// Holds still, then follows the main player after seconds of game time ("FollowPlayerAfterSeconds").
    Routine FollowPlayerAfterSeconds(float seconds);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void shootEvent(Player* player, Ball* ball, ShotType shotType);
    void scoreOrMiss(Player* player, float delay);
    void blockEvent(Player* player);
    void loadedCourtEvent();
    void Ease(const Vector3& pos, const Quaternion& rot, float positionRate, float rotationRate);
    void FollowStep(bool centre);
    void DunkStep();
    void FollowTransformStep();
    void ReplayStep();
    void LookAtPoint();
    /// Logs a failure once until the court's views are taken again.
    void LogOnce(bool& logged, std::string_view message);
    Transform* ShoulderView(Player* p) const;
    float TitleFOV() const;

    Routine PanForNewGameHelper();
    Routine NewGameHelper();
    Routine EndGameHelper();
    Routine PanForTitleHelper();
    Routine PanForTitleSkipHelper();

    State state = State::Idle;
    Subscription shoot_, score_, miss_, block_, courtLoaded_;
    bool loggedNoCourt_ = false, loggedNoMainView_ = false, loggedNoAltView_ = false;
};

}  // namespace cs
