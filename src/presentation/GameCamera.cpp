/*
 * Drives the camera rig as a state machine: court events, coroutines and SetState choose the
 * state, and LateUpdate or, for a followed ball, FixedUpdate eases the rig towards the pose that
 * state asks for. Pose functions take position and rotation by reference and leave the position as
 * it was when they cannot compute one. The pans for a new game and for the title hold the Action
 * state while CameraUtilities moves the rig, and companion coroutines watch that state to learn
 * when a pan is over or skipped. The views come from the current court and are fetched again when
 * one loads.
 */
#include "presentation/GameCamera.h"

#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "menus/RewardScreen.h"
#include "menus/TitleManager.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "presentation/CameraAcceleratedTilt.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraSway.h"
#include "presentation/CameraUtilities.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(GameCamera)

namespace {

constexpr float kNewGamePanLength = 3.0f;
constexpr float kFirstPersonPanLength = 0.75f;
constexpr float kEndGameFOV = 36.0f;
constexpr float kTitleWait = 4.0f;
constexpr float kTitlePanLength = 3.0f;
/// The title's field of view where there is no title controller.
constexpr float kDefaultTitleFOV = 40.0f;

/// The player a shooting mode has up, or the main player while that mode's manager is missing.
template <class Manager>
Player* ActivePlayerOf(Manager* manager) {
    return manager ? manager->CurrentActivePlayer() : GameState::i()->MainPlayer().get();
}

bool RewardScreenShown() {
    RewardScreen* screen = OptionalSingleton<RewardScreen>();
    return screen && screen->Visible();
}

bool SkipPressed() { return Inputx::InputDown() || Input::anyKeyDown(); }

void StopPansAndZooms() {
    CameraUtilities::panning = false;
    CameraUtilities::zooming = false;
}

/// In a Shootout each player shoots in his own half at once: the camera keeps to the main player and
/// leaves the other's shots, dunks and their outcomes alone.
bool OtherPlayersShootoutShot(const Player* p) {
    return GameState::ShootoutGame() && p != GameState::i()->MainPlayer().get();
}

}  // namespace

void GameCamera::Describe(Fields<GameCamera>& f) {
    f.Add("defaultFOV", &GameCamera::defaultFOV)
        .Add("firstPersonView", &GameCamera::firstPersonView)
        .Add("useAltView", &GameCamera::useAltView)
        .Add("smoothing", &GameCamera::smoothing)
        .Add("blurCamera", &GameCamera::blurCamera).Optional()  // only deactivated when there is one
        .Add("inputBlocker", &GameCamera::inputBlocker)
        .Add("acceleratedTilt", &GameCamera::acceleratedTilt).Optional()  // a court scene has no title tilt
        .Add("xDunkCurvePos", &GameCamera::xDunkCurvePos)
        .Add("yDunkCurvePos", &GameCamera::yDunkCurvePos)
        .Add("zDunkCurvePos", &GameCamera::zDunkCurvePos)
        .Add("xDunkCurveRot", &GameCamera::xDunkCurveRot)
        .Add("yDunkCurveRot", &GameCamera::yDunkCurveRot)
        .Add("zDunkCurveRot", &GameCamera::zDunkCurveRot);
}

// ---------------------------------------------------------------- life

void GameCamera::Awake() {
    // The rig's own camera: its enable step, which makes it the main camera, comes after this one.
    cs::Camera* cam = GetComponentInChildren<cs::Camera>(true);
    mainCamera = cam ? cam : cs::Camera::main();
    if ((cam = mainCamera.get())) {
        shake = cam->GetComponent<CameraShake>();
        sway = cam->GetComponent<cs::CameraSway>();
    }
    if (GameObject* blur = blurCamera.get()) blur->SetActive(false);
}

// The sway starts once the camera inside has taken its rest rotation.
void GameCamera::Start() {
    if (cs::CameraSway* s = sway.get()) s->Begin();
}

void GameCamera::OnEnable() {
    SingletonScript<GameCamera>::OnEnable();
    // The callbacks capture this, so OnDisable resets the subscriptions. A score keeps the camera
    // on the outcome for 0.8 s and a miss for 0.32 s, before the random extra that scoreOrMiss
    // adds.
    shoot_ = Subscription(CourtManager::shootEvent, [this](Player* p, Ball* b, ShotType t) { shootEvent(p, b, t); });
    score_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int, ShotType) { scoreOrMiss(p, 0.8f); });
    miss_ = Subscription(CourtManager::missEvent, [this](Player* p, Ball*, int, ShotType) { scoreOrMiss(p, 0.32f); });
    block_ = Subscription(CourtManager::blockEvent, [this](Player* p, Ball*) { blockEvent(p); });
    courtLoaded_ = Subscription(Court::loadedCourtEvent, [this](const std::string&) { loadedCourtEvent(); });
    // A court that loaded before this was enabled has already raised its event, so its views are
    // fetched here.
    if (Court::current()) loadedCourtEvent();
}

void GameCamera::OnDisable() {
    SingletonScript<GameCamera>::OnDisable();
    shoot_.Reset();
    score_.Reset();
    miss_.Reset();
    block_.Reset();
    courtLoaded_.Reset();
}

// ---------------------------------------------------------------- operations

cs::Camera* GameCamera::Camera() const { return mainCamera.get(); }

cs::CameraSway* GameCamera::CameraSway() const { return sway.get(); }

float GameCamera::FieldOfView() const {
    // Without a camera this gives defaultFOV, so the equality test in SetState passes and no zoom
    // is started.
    const cs::Camera* cam = mainCamera.get();
    return cam ? cam->fieldOfView : defaultFOV;
}

void GameCamera::SetFOV(float fov) {
    if (cs::Camera* cam = mainCamera.get()) cam->fieldOfView = fov;
}

void GameCamera::Shake(float amount) {
    if (CameraShake* s = shake.get()) s->Add(amount);
}

// Enters a state and does its entry work: a replay places the rig at the court's replay view, an
// immediate follow snaps to the player's pose, and Idle or FollowingPlayer brings the field of
// view back to defaultFOV. Code that wants none of this assigns state directly, as the pans do.
void GameCamera::SetState(State camState, bool immediate) {
    state = camState;
    Transform* rig = transform();
    if (camState == State::ReplayCamera) {
        Court* court = Court::current();
        if (Transform* view = court ? court->CameraView("Replay View") : nullptr)
            rig->SetPositionAndRotation(view->position(), view->rotation());
        BallManager* balls = OptionalSingleton<BallManager>();
        Ball* ball = balls ? balls->MainBall() : nullptr;
        // The aim point is 2 units below the ball, which puts the ball above the middle of the
        // picture.
        if (ball) lookAt = ball->transform()->position() - Vector3::up() * 2.0f;
        LookAtPoint();
    }
    // An immediate follow takes its first pose at once instead of easing to it. pos and rot start
    // from the rig's own values, so a missing court or view leaves the rig where it is.
    if (camState == State::FollowingPlayer && immediate && FollowingPlayer) {
        Vector3 pos = rig->position();
        Quaternion rot = rig->rotation();
        FollowingPlayerPosAndRot(FollowingPlayer.get(), pos, rot);
        rig->SetPositionAndRotation(pos, rot);
    }
    if (camState == State::Idle || camState == State::FollowingPlayer) {
        if (FieldOfView() == defaultFOV || immediate)
            SetFOV(defaultFOV);
        else
            CameraUtilities::ZoomCamera(FieldOfView(), defaultFOV, 0.6f);
    }
    // A pending delayed return would later override this follow, so it is cancelled. Idle is left
    // out because that routine enters Idle itself before its wait and would stop itself here.
    if (camState == State::FollowingPlayer || camState == State::FollowingPlayerWhileDunking)
        StopRoutine("FollowPlayerAfterSeconds");
}

// ---------------------------------------------------------------- per frame

void GameCamera::Ease(const Vector3& pos, const Quaternion& rot, float positionRate, float rotationRate) {
    // The rates are fractions of the remaining gap: callers pass the step time multiplied by a
    // speed, so 7.5 at a 0.02 s step closes 15% of the distance.
    Transform* rig = transform();
    rig->SetPositionAndRotation(Vector3::Lerp(rig->position(), pos, positionRate),
                                Quaternion::Slerp(rig->rotation(), rot, rotationRate));
}

// Runs the step of the current state, then raises posedEvent whatever the state, so listeners also
// hear of frames in which the rig stands still or is moved by a pan. FollowingBall has no case
// here because FixedUpdate moves the rig for it.
void GameCamera::LateUpdate() {
    switch (state) {
        case State::FollowingPlayer: FollowStep(false); break;
        case State::CenterCourt: FollowStep(true); break;
        case State::FollowingPlayerWhileDunking: DunkStep(); break;
        case State::FollowTransform: FollowTransformStep(); break;
        case State::ReplayCamera: ReplayStep(); break;
        default: break;
    }
    posedEvent.Raise();
}

void GameCamera::FollowStep(bool centre) {
    // The pose starts as the rig's own, so when the player gives none there is nothing to ease
    // towards. For CenterCourt x is then forced to 0, while height, depth and pitch still come
    // from the player's pose.
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    if (Player* p = FollowingPlayer.get()) FollowingPlayerPosAndRot(p, pos, rot);
    if (centre) pos.x = 0.0f;
    const float dt = Time::deltaTime;
    Ease(pos, rot, dt * 7.5f, dt * 5.0f);
}

void GameCamera::DunkStep() {
    // Without a followed ball the camera goes back to following the player. The ball's presence is
    // all that is checked: the pose comes from the player's hips and dunk time.
    if (!FollowingBall) {
        Log::Warning("following ball is null");
        SetState(State::FollowingPlayer, false);
        return;
    }
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    FollowingPlayerWhileDunkingPosAndRot(FollowingPlayer.get(), FollowingBall.get(), pos, rot);
    const float dt = Time::deltaTime;
    Ease(pos, rot, dt * 5.0f, dt * 2.0f);
}

void GameCamera::FollowTransformStep() {
    Transform* anchor = FollowTransform.get();
    if (!anchor) {
        Log::Warning("follow transform is null");
        // Assigned directly, so the field of view stays as it was; SetState would bring it back to
        // defaultFOV.
        state = State::Idle;
        return;
    }
    Transform* rig = transform();
    // With the smoothing of 100 set for first person, a 0.01 s frame gives t = 1 and puts the rig
    // on the anchor in one step; with 4, a frame at 60 per second closes about 7% of the gap.
    const float t = Time::deltaTime * smoothing;
    Vector3 forward = Vector3::Lerp(rig->forward(), anchor->forward(), t);
    if (forward.sqrMagnitude() < 1e-8f) forward = anchor->forward();  // half-way between opposite directions
    rig->SetPositionAndRotation(Vector3::Lerp(rig->position(), anchor->position(), t), Quaternion::LookRotation(forward));
}

void GameCamera::ReplayStep() {
    // The rig keeps the place SetState gave it and just turns, with the aim point trailing the
    // ball. If there is no ball, the last aim point is kept.
    if (GameObject* ball = GameObject::FindWithTag("Ball"))
        lookAt = Vector3::Lerp(lookAt, ball->transform()->position() - Vector3::up() * 2.0f, smoothing * Time::deltaTime);
    LookAtPoint();
}

// A look-at point on the rig itself has no direction: the rig keeps its rotation.
void GameCamera::LookAtPoint() {
    if ((lookAt - transform()->position()).sqrMagnitude() > 1e-8f) transform()->LookAt(lookAt);
}

void GameCamera::FixedUpdate() {
    // Follows the ball in step with physics instead of frames; the other states are moved in
    // LateUpdate, so the two do not both ease the rig.
    if (state != State::FollowingBall) return;
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    if (Ball* b = FollowingBall.get()) FollowingBallPosAndRot(b, pos, rot);
    const float dt = Time::deltaTime;  // the fixed step inside a physics step
    Ease(pos, rot, dt * 1.5f, dt * 2.0f);
}

// ---------------------------------------------------------------- poses

void GameCamera::LogOnce(bool& logged, std::string_view message) {
    // The flag is a member passed by reference and cleared when a court loads, so a missing view
    // is reported once per load and not once a frame.
    if (logged) return;
    logged = true;
    Log::Warning(message);
}

// Gives the court camera's pose for a player: x follows him with an offset, height comes from the
// main view, z is fixed at -50 and pitch depends on his depth. It also changes state: xOffset
// advances with each call that reaches it, and a null player switches the rig to Idle.
void GameCamera::FollowingPlayerPosAndRot(Player* p, Vector3& pos, Quaternion& rot) {
    if (!p) {
        Log::Warning("Camera Error: p is null");
        SetState(State::Idle, false);
        return;
    }
    Court* court = Court::current();
    if (!court) return LogOnce(loggedNoCourt_, "Camera: no current court, the camera holds its pose");
    Transform* mainView = mainViewTransform.get();
    if (!mainView) return LogOnce(loggedNoMainView_, "main view is null!");
    const Vector3 at = p->transform()->position();
    const float width = court->width;
    // Runs from 0 at z = -25 to 1 at z = 25, so a player at z = 0 gives 0.5 and a pitch of 12
    // degrees below.
    const float depth = Mathf::InverseLerp(-25.0f, 25.0f, at.z);

    CourtManager* rules = OptionalSingleton<CourtManager>();
    // The offset aims for +5 while his team is active, and otherwise slides from -5 to 5 across
    // the middle fifth of the width. With width 100, x = 5 lies at 0.75 of that band and gives a
    // target of 2.5.
    const float offsetTarget = rules && p->TeamNum() == rules->ActiveTeam()
                                   ? 5.0f
                                   : Mathf::Lerp(-5.0f, 5.0f, Mathf::InverseLerp(-0.1f * width, 0.1f * width, at.x));
    // The eased offset is kept between calls, so when the active team changes the view drifts
    // across over some seconds instead of jumping.
    xOffset = Mathf::Lerp(xOffset, offsetTarget, Time::deltaTime);

    if (useAltView) {
        Transform* alt = mainViewAltTransform.get();
        if (!alt) return LogOnce(loggedNoAltView_, "Camera: no \"Main Alt\" view, the camera holds its pose");
        pos = alt->position();
        // The alternative view stays in place and turns 18% of the way from its own rotation
        // towards the player.
        rot = Quaternion::Slerp(alt->rotation(), Quaternion::LookRotation(at - alt->position()), 0.18f);
        return;
    }
    // Keeps the camera off the ends of the court: with width 100 the limit is 39, so a player at x
    // = 45 with an offset of 5 gives 39 and not 50.
    const float halfSpan = 0.39f * width;
    pos = Vector3(Mathf::Clamp(at.x + xOffset, -halfSpan, halfSpan), mainView->position().y, -50.0f);
    rot = Quaternion::Euler(Mathf::Lerp(16.0f, 8.0f, depth), 0.0f, 0.0f);
}

Quaternion GameCamera::SteeringHeading() const {
    const Transform* alt = mainViewAltTransform.get();
    // Identity also suits the ordinary follow view, whose rotation is pitch alone and has no
    // heading to correct for.
    if (!useAltView || firstPersonView || state != State::FollowingPlayer || !alt) return Quaternion::identity();
    Vector3 forward = alt->forward();
    forward.y = 0.0f;
    if (forward.sqrMagnitude() < 1e-8f) return Quaternion::identity();  // a view looking straight down
    return Quaternion::LookRotation(forward.normalized());
}

void GameCamera::FollowingPlayerWhileDunkingPosAndRot(Player* p, Ball* /*b*/, Vector3& pos, Quaternion& rot) {
    if (!p) return;
    // The curves are sampled at the player's own dunk time. The offset is added to the hips along
    // world axes without being rotated, so the view does not swing round when the player turns.
    const float t = p->DunkAnimationTime();
    pos = p->HipsPosition() + Vector3(xDunkCurvePos.Evaluate(t), yDunkCurvePos.Evaluate(t), zDunkCurvePos.Evaluate(t));
    rot = Quaternion::Euler(xDunkCurveRot.Evaluate(t), yDunkCurveRot.Evaluate(t), zDunkCurveRot.Evaluate(t));
}

void GameCamera::FollowingBallPosAndRot(Ball* /*b*/, Vector3& pos, Quaternion& rot) {
    // The pitch is set before the checks, so with no owner, basket or court the rig still levels
    // to 8 degrees while its position holds.
    rot = Quaternion::Euler(8.0f, 0.0f, 0.0f);
    Ball* ball = FollowingBall.get();
    Player* owner = ball ? ball->Owner() : nullptr;
    Basket* basket = owner ? owner->TargetBasket() : nullptr;
    Court* court = Court::current();
    if (!basket || !court) return;
    // The side is that of the basket the ball's owner is shooting at: with width 100 the camera
    // heads for x = 35 or x = -35.
    const float side = basket->RimEdgePosition().x > 0.0f ? 0.35f : -0.35f;
    // The height target is 0.25 above the rig's present height at each call, so the camera keeps
    // climbing for as long as it follows the ball: at a 0.02 s step the 1.5 rate gives 0.0075 per
    // step.
    pos = Vector3(court->width * side, pos.y + 0.25f, pos.z);
}

// ---------------------------------------------------------------- events

void GameCamera::shootEvent(Player* player, Ball* ball, ShotType shotType) {
    // Chooses the view for a shot: the dunk camera for dunks, the ball camera for jump shots, or
    // the main player's shoulder for his jump shots in first person. Other shot types leave the
    // camera as it is.
    if (!player || OtherPlayersShootoutShot(player)) return;
    if (shotType == ShotType::Dunk) {
        if (firstPersonView) return;
        FollowingPlayer = player;
        // Taken from the player's hands and not from the event; if he holds no ball, DunkStep
        // returns to following him.
        FollowingBall = player->HoldingBall();
        SetState(State::FollowingPlayerWhileDunking, false);
        return;
    }
    if (shotType != ShotType::Jump) return;
    if (firstPersonView) {
        if (player != GameState::i()->MainPlayer().get()) return;
        SetFOV(46.0f);
        FollowTransform = ShoulderView(player);
        SetState(State::FollowTransform, false);
        return;
    }
    // The alternative view stays on the player during a jump shot instead of going with the ball.
    if (useAltView) return;
    FollowingBall = ball;
    SetState(State::FollowingBall, false);
}

void GameCamera::scoreOrMiss(Player* player, float delay) {
    CourtManager* rules = OptionalSingleton<CourtManager>();
    if (!player || firstPersonView || !rules || !rules->GameOn() || OtherPlayersShootoutShot(player)) return;
    if (FieldOfView() < 30.0f) CameraUtilities::ZoomCamera(FieldOfView(), defaultFOV, 0.8f);
    // Started by name so that SetState can cancel the wait when another follow begins first. The
    // random part adds up to 0.1 s.
    StartRoutine("FollowPlayerAfterSeconds", FollowPlayerAfterSeconds(delay + Random::Range(0.0f, 0.1f)));
}

void GameCamera::blockEvent(Player* /*player*/) {
    // A dunk keeps its view through a block; from other states the camera returns to the main
    // player.
    if (state == State::FollowingPlayerWhileDunking) return;
    FollowingPlayer = GameState::i()->MainPlayer();
    SetState(State::FollowingPlayer, false);
}

void GameCamera::loadedCourtEvent() {
    Court* court = Court::current();
    // Without a court both views become null, and the follow pose then holds. Clearing the flags
    // lets a missing view be reported again for the new court.
    mainViewTransform = court ? court->CameraView("Main") : nullptr;
    mainViewAltTransform = court ? court->CameraView("Main Alt") : nullptr;
    loggedNoCourt_ = loggedNoMainView_ = loggedNoAltView_ = false;
}

Routine GameCamera::FollowPlayerAfterSeconds(float seconds) {
    // Idle has no per-frame step, so the rig rests on the outcome during the wait. Afterwards the
    // camera goes to the main player, whoever took the shot.
    SetState(State::Idle, false);
    co_await WaitForSeconds(seconds);
    FollowingPlayer = GameState::i()->MainPlayer();
    SetState(State::FollowingPlayer, false);
}

Transform* GameCamera::ShoulderView(Player* p) const {
    return p ? Utilityx::FindTransform(p->transform(), "shoulder view") : nullptr;
}

float GameCamera::TitleFOV() const {
    const TitleManager* title = OptionalSingleton<TitleManager>();
    return title ? title->titleFOV : kDefaultTitleFOV;
}

// ---------------------------------------------------------------- scripted pans

void GameCamera::NewGame(bool firstGame) {
    useAltView = false;
    if (GameState::TutorialGame()) return;
    // The order matters: NewGameHelper takes Idle as the sign that the pan is over, so the pan
    // must have begun, or Idle been set, before it starts.
    if (firstGame && GameManager::SingleplayerGame()) {
        StartRoutine("PanForNewGameHelper", PanForNewGameHelper());
    } else {
        SetFOV(defaultFOV);
        SetState(State::Idle, false);
    }
    StartRoutine("NewGameHelper", NewGameHelper());
}

Routine GameCamera::PanForNewGameHelper() {
    // Assigned directly so that the zoom and pan below have the camera to themselves. The pan's
    // target is the shoulder view in first person, otherwise a temporary marker set at the follow
    // pose, so it ends where following takes over.
    state = State::Action;
    const float targetFOV = defaultFOV;
    float length = kNewGamePanLength;
    Player* main = GameState::i()->MainPlayer().get();
    Ref<GameObject> marker;
    Transform* target = nullptr;
    if (firstPersonView) {
        target = ShoulderView(main);
        length = kFirstPersonPanLength;
    } else {
        marker = GameObject::Create("New Game Camera Target");
        Vector3 pos = marker->transform()->position();
        Quaternion rot = marker->transform()->rotation();
        FollowingPlayerPosAndRot(main, pos, rot);
        if (GameManager::ArcadeGame()) pos.x = 0.0f;
        marker->transform()->SetPositionAndRotation(pos, rot);
        target = marker->transform();
    }
    // Arcade games use the full 3 s in first person too, replacing the 0.75 s chosen above.
    if (GameManager::ArcadeGame()) length = kNewGamePanLength;
    CameraUtilities::ZoomCamera(FieldOfView(), targetFOV, length);
    if (target) CameraUtilities::PanCamera(transform(), target, length, true);
    // The extra 0.05 s lets the pan run out before the state changes and its marker is destroyed.
    co_await WaitForSeconds(length + 0.05f);
    // If a skip or another event has changed the state during the wait, that state stands.
    if (state == State::Action) state = State::Idle;
    if (GameObject* m = marker.get()) Destroy(m);
}

Routine GameCamera::NewGameHelper() {
    panningForNewGame = true;
    // Polls once a frame until the pan ends. A skip stops the pan and sets Idle itself, so the
    // loop ends on its next test; arcade and multiplayer games wait the pan out.
    while (state != State::Idle) {
        const bool skippable = GameManager::SingleplayerGame() && !GameManager::ArcadeGame();
        if (skippable && SkipPressed()) {
            StopPansAndZooms();
            SetState(State::Idle, true);
            SetFOV(defaultFOV);
        }
        co_await NextFrame();
    }
    panningForNewGame = false;
    Player* main = GameState::i()->MainPlayer().get();
    if (firstPersonView) {
        SetState(State::FollowTransform, false);
        FollowTransform = ShoulderView(main);
        smoothing = 100.0f;
        co_return;
    }
    // An arcade game is left in Idle here, with no player to follow.
    if (GameManager::ArcadeGame()) co_return;
    Player* follow = main;
    if (GameManager::AroundTheWorldGame())
        follow = ActivePlayerOf(OptionalSingleton<AroundTheWorldGameManager>());
    else if (GameManager::HotspotsGame())
        follow = ActivePlayerOf(OptionalSingleton<HotspotsGameManager>());
    FollowingPlayer = follow;
    // Immediate, so the rig and the field of view take their follow values in this frame even when
    // the pan was cut short.
    SetState(State::FollowingPlayer, true);
}

void GameCamera::EndGame() { StartRoutine("EndGameHelper", EndGameHelper()); }

Routine GameCamera::EndGameHelper() {
    // Action has no step in LateUpdate, so the rig stands still while the field of view closes to
    // 36.
    SetState(State::Action, false);
    CameraUtilities::ZoomCamera(FieldOfView(), kEndGameFOV, 1.5f);
    co_await WaitForSeconds(1.6f);
}

void GameCamera::PanForTitle() {
    // The pan is started first because the skip helper loops while the state is Action, which the
    // pan sets. With the state still something else, the helper would go straight to its closing
    // steps.
    StartRoutine("PanForTitleHelper", PanForTitleHelper());
    StartRoutine("PanForTitleSkipHelper", PanForTitleSkipHelper());
}

Routine GameCamera::PanForTitleHelper() {
    Court* court = Court::current();
    Ref<Transform> end = court ? court->CameraView("Title View") : nullptr;
    state = State::Action;
    co_await WaitForSeconds(kTitleWait);
    // A skip during the wait has already changed the state, so the pan is dropped before it
    // begins.
    if (state != State::Action) co_return;
    while (RewardScreenShown()) co_await NextFrame();
    CameraUtilities::ZoomCamera(FieldOfView(), TitleFOV(), kTitlePanLength);
    if (Transform* e = end.get())
        CameraUtilities::PanCamera(transform(), e, kTitlePanLength, false, Vector3InterpolationFunction::Hermite);
    co_await WaitForSeconds(kTitlePanLength);
    // Leaving Action ends the loop in PanForTitleSkipHelper, which then does the final placing.
    state = State::Idle;
}

Routine GameCamera::PanForTitleSkipHelper() {
    Court* court = Court::current();
    Ref<Transform> end = court ? court->CameraView("Title View") : nullptr;
    while (state == State::Action) {
        // Presses made while the reward screen is up do not count as a skip.
        if (SkipPressed() && !RewardScreenShown()) {
            StopPansAndZooms();
            state = State::Idle;
            SetFOV(TitleFOV());
        }
        co_await NextFrame();
    }
    // Reached by a finished pan and a skipped one alike, so both end with the pan routine stopped,
    // the rig exactly on the title view and the title's field of view set.
    StopRoutine("PanForTitleHelper");
    if (Transform* e = end.get()) transform()->SetPositionAndRotation(e->position(), e->rotation());
    state = State::Idle;
    smoothing = 4.0f;
    SetFOV(TitleFOV());
}

}  // namespace cs
