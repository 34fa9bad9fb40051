#include "app/RunnerFinger.h"

#include <cmath>

#include "modes/GameState.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Bot.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/NormalBotAI.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FloatingDunkBar.h"

namespace cs {

namespace {
/// Pixels from the stick's centre that push it all the way (its reach is 54 px at 720 high).
constexpr float kPush = 50.0f;
/// Within this many units of its spot the push eases off, so the player stops on it.
constexpr float kEaseDistance = 4.0f;
/// A shot meant to miss is let go this early: well outside any make window.
constexpr float kMissEarly = 0.4f;
/// A held shot the controls never took (they hid meanwhile) is let go after this many frames.
constexpr int kLongestHold = 180;
/// Frames a decision waits for the player to be able to carry it out before it is dropped.
constexpr int kDecisionPatience = 10;

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

bool Locked(const Player* p) {
    const PlayerAgent* agent = p->GetPlayerAgent();
    return agent && agent->Locked();
}
}  // namespace

RunnerFinger::~RunnerFinger() { Detach(); }

Vector2 RunnerFinger::Screen(Vector2 fraction) {
    return {fraction.x * static_cast<float>(cs::Screen::width), fraction.y * static_cast<float>(cs::Screen::height)};
}

Bot* RunnerFinger::Brain() const { return brain_.get(); }

// ------------------------------------------------------------------ presses

void RunnerFinger::Steer(Vector2 direction, float strength) {
    const Vector2 centre = Screen(VirtualFingers::layout->joystickCentre);
    if (direction.sqrMagnitude() < 1e-6f || strength <= 0.0f) {
        if (stickDown_) InputFeed::TouchUp(kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    if (!stickDown_) {
        InputFeed::TouchDown(kStickFinger, centre);
        stickDown_ = true;
        stickAt_ = centre;
        return;  // the stick takes the finger first, then follows it
    }
    // A press the stick did not take (it came while the controls slid in) is lifted and made again.
    Controller* controller = OptionalSingleton<Controller>();
    Joystick* stick = controller ? controller->joystick.get() : nullptr;
    if (stick && stick->GetInput().sqrMagnitude() == 0.0f) {
        if (++unheard_ > 3) {
            InputFeed::TouchUp(kStickFinger, stickAt_);
            stickDown_ = false;
            unheard_ = 0;
            return;
        }
    } else {
        unheard_ = 0;
    }
    stickAt_ = centre + direction.normalized() * (kPush * Mathf::Clamp01(strength));
    InputFeed::TouchMove(kStickFinger, stickAt_);
}

void RunnerFinger::HoldRight(bool down) {
    if (down == rightDown_) return;
    const Vector2 at = Screen(VirtualFingers::layout->rightButton);
    if (down)
        InputFeed::TouchDown(kRightFinger, at);
    else
        InputFeed::TouchUp(kRightFinger, at);
    rightDown_ = down;
    rightTap_ = false;
}

void RunnerFinger::TapRight() {
    HoldRight(true);
    rightTap_ = true;
}

void RunnerFinger::TapLeft() {
    if (leftDown_) return;
    InputFeed::TouchDown(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = true;
}

void RunnerFinger::LetGoOfTaps() {
    if (leftDown_) InputFeed::TouchUp(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = false;
    if (barDown_) InputFeed::TouchUp(kBarFinger, Screen(VirtualFingers::layout->rightButton));
    barDown_ = false;
    if (tauntDown_) InputFeed::Key(KeyCode::Y, false);
    tauntDown_ = false;
    if (rightTap_) HoldRight(false);
}

void RunnerFinger::LiftAll() {
    Steer({0.0f, 0.0f});
    HoldRight(false);
    LetGoOfTaps();
    pending_ = Press::None;
}

// ------------------------------------------------------------------ the brain

Bot* RunnerFinger::Attach(Player* main) {
    if (brainPlayer_.get() == main && brain_) return brain_.get();
    Detach();
    Bot* brain = main->GetComponent<Bot>();
    if (!brain) brain = main->gameObject()->AddComponent<Bot>();
    brain->hands = this;
    if (PlayerAgent* agent = main->GetPlayerAgent()) agent->steeredByHand = true;
    brain_ = brain;
    brainPlayer_ = main;
    // Possession may have been handed out before the brain came: it learns whom it watches now.
    if (NormalBotAI* ai = brain->botAI.As<NormalBotAI>().get()) ai->ChangeTeamEvent(0);
    return brain;
}

void RunnerFinger::Detach() {
    if (Bot* brain = brain_.get(); brain && brain->hands == this) brain->hands = nullptr;
    if (Player* p = brainPlayer_.get())
        if (PlayerAgent* agent = p->GetPlayerAgent()) agent->steeredByHand = false;
    brain_.Reset();
    brainPlayer_.Reset();
}

// Bots start and stop thinking with the game flow (jump ball, hand-over, end of game); the games
// without those let the brain think once play is on and nobody holds the players.
void RunnerFinger::KeepThinking(Bot* brain, Player* main) {
    if (brain->IsThinking()) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court || !court->GameOn() || court->HandingOver() || Locked(main)) return;
    brain->StartThinking();
}

void RunnerFinger::Decide(Press press) {
    if (pending_ != Press::None && pending_ != press) return;  // the first decision of a frame is pressed
    pending_ = press;
    pendingFrames_ = 0;
}

void RunnerFinger::Shoot(bool willScore) {
    if (rightDown_) return;
    Decide(Press::Shoot);
    pendingScores_ = willScore;
}
void RunnerFinger::Dunk() { Decide(Press::Dunk); }
void RunnerFinger::Pass() { Decide(Press::Pass); }
void RunnerFinger::Steal(Player*) { Decide(Press::Steal); }
void RunnerFinger::Block(Player*) { Decide(Press::Block); }
void RunnerFinger::Taunt() { Decide(Press::Taunt); }

// ------------------------------------------------------------------ one frame

void RunnerFinger::Step() {
    LetGoOfTaps();
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    if (!main) {
        LiftAll();
        Detach();
        return;
    }
    Bot* brain = Attach(main);
    if (!gs->GameActive) {
        LiftAll();
        return;
    }
    KeepThinking(brain, main);
    if (main->IsDunking()) {
        Steer({0.0f, 0.0f});
        HoldRight(false);
        pending_ = Press::None;
        TapDunkBar(main);
        return;
    }
    if (HoldShot()) return;
    PressDecision(main);
    Walk(main);
}

bool RunnerFinger::HoldShot() {
    if (!rightDown_ || rightTap_) return false;
    Controller* controller = OptionalSingleton<Controller>();
    const float held = controller ? controller->timeBetweenHitAndRelease : releaseAt_;
    if (held >= releaseAt_ - 0.5f * Time::deltaTime || ++heldFrames_ > kLongestHold) HoldRight(false);
    return true;
}

void RunnerFinger::PressDecision(Player* main) {
    if (pending_ == Press::None) return;
    bool pressed = true;
    switch (pending_) {
        case Press::Shoot:
            pressed = main->CanShoot();
            if (pressed) {
                AnimationManager* timing = OptionalSingleton<AnimationManager>();
                const float perfect = timing ? timing->perfectShotTime : 0.8f;
                releaseAt_ = pendingScores_ ? perfect : perfect - kMissEarly;
                Steer({0.0f, 0.0f});
                HoldRight(true);
                heldFrames_ = 0;
            }
            break;
        case Press::Dunk:
            pressed = main->CanDunk(false);
            if (pressed) TapRight();
            break;
        case Press::Block: TapRight(); break;
        case Press::Pass:
        case Press::Steal: TapLeft(); break;
        case Press::Taunt:
            InputFeed::Key(KeyCode::Y, true);
            tauntDown_ = true;
            break;
        case Press::None: break;
    }
    if (pressed || ++pendingFrames_ > kDecisionPatience) pending_ = Press::None;
}

// The brain's walks: the spot or the ball it gave the agent, reached by pushing the stick toward it.
void RunnerFinger::Walk(Player* main) {
    PlayerAgent* agent = main->GetPlayerAgent();
    if (rightDown_ || !agent || !agent->HandSteering()) {
        Steer({0.0f, 0.0f});
        return;
    }
    const Vector2 offset = Flat(agent->TargetPos()) - Flat(main->transform()->position());
    const float distance = offset.magnitude();
    Steer(offset, Mathf::Clamp(distance / kEaseDistance, 0.25f, 1.0f));
}

void RunnerFinger::TapDunkBar(Player* main) {
    FloatingDunkBar* bar = OptionalSingleton<FloatingDunkBar>();
    if (!bar || bar->ShootingPlayer() != main || !bar->barTransform || !bar->targetBarTransform) return;
    if (std::fabs(bar->barTransform->position().x - bar->targetBarTransform->position().x) < 0.3f) {
        InputFeed::TouchDown(kBarFinger, Screen(VirtualFingers::layout->rightButton));
        barDown_ = true;
    }
}

}  // namespace cs
