#include "support/RobotFinger.h"

#include <algorithm>
#include <cmath>

#include "modes/GameState.h"
#include "modes/ShootoutGameManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FloatingDunkBar.h"

namespace cs {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
/// Pixels from the stick's centre that push it all the way (its reach is 54 px at 720 high).
constexpr float kPush = 50.0f;
/// Where the player shoots from: this far in front of the rim, well inside the two-point line.
constexpr float kShotDistance = 12.0f;
/// Game clock below which the Shootout robot shoots no more.
constexpr float kLastShotClock = 3.0f;

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
}  // namespace

Vector2 RobotFinger::Screen(Vector2 fraction) {
    return {fraction.x * static_cast<float>(cs::Screen::width), fraction.y * static_cast<float>(cs::Screen::height)};
}

void RobotFinger::Steer(Vector2 direction, float strength) {
    const Vector2 centre = Screen(VirtualFingers::layout->joystickCentre);
    if (direction.sqrMagnitude() < 1e-6f) {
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
    stickAt_ = centre + direction.normalized() * (kPush * strength);
    InputFeed::TouchMove(kStickFinger, stickAt_);
}

void RobotFinger::HoldRight(bool down) {
    if (down == rightDown_) return;
    const Vector2 at = Screen(VirtualFingers::layout->rightButton);
    if (down)
        InputFeed::TouchDown(kRightFinger, at);
    else
        InputFeed::TouchUp(kRightFinger, at);
    rightDown_ = down;
    rightFrames_ = 0;
}

void RobotFinger::TapLeft() {
    if (leftDown_) return;
    InputFeed::TouchDown(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = true;
}

void RobotFinger::LiftAll() {
    Steer({0.0f, 0.0f});
    HoldRight(false);
    if (leftDown_) InputFeed::TouchUp(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = false;
    if (barDown_) InputFeed::TouchUp(kBarFinger, Screen(VirtualFingers::layout->rightButton));
    barDown_ = false;
}

Ball* RobotFinger::LooseBall(const Player* main) {
    BallManager* pool = OptionalSingleton<BallManager>();
    if (!pool || !main) return nullptr;
    Ball* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Ball>& r : pool->Balls()) {
        Ball* b = r.get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        if (b->GetState() != Ball::State::Free && b->GetState() != Ball::State::Holding) continue;
        if (b->GetState() == Ball::State::Holding && b->Owner() && b->Owner()->TeamNum() == main->TeamNum()) continue;
        const float d = (Flat(b->transform()->position()) - Flat(main->transform()->position())).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

void RobotFinger::Step() {
    if (leftDown_) {
        InputFeed::TouchUp(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
        leftDown_ = false;
    }
    if (barDown_) {
        InputFeed::TouchUp(kBarFinger, Screen(VirtualFingers::layout->rightButton));
        barDown_ = false;
    }
    if (leftCooldown_ > 0) --leftCooldown_;
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    if (!gs->GameActive || !main) {
        LiftAll();
        return;
    }
    if (main->IsDunking()) {
        Steer({0.0f, 0.0f});
        TapDunkBar(main);
        return;
    }
    if (rightDown_) {
        ++rightFrames_;
        AnimationManager* timing = OptionalSingleton<AnimationManager>();
        const float perfect = timing ? timing->perfectShotTime : 0.8f;
        if (static_cast<float>(rightFrames_) * kFrame >= perfect - 0.5f * kFrame) HoldRight(false);
        return;
    }
    if (GameState::ShootoutGame())
        ShootFromSpots(main);
    else if (main->HoldsBall())
        Attack(main);
    else
        Chase(main);
}

void RobotFinger::ShootFromSpots(Player* main) {
    Vector2 target;
    bool found = false;
    if (main->HoldsBall()) {
        ShootoutGameManager* mode = OptionalSingleton<ShootoutGameManager>();
        for (const Ref<Hotspot>& h : mode ? mode->hotspots : std::vector<Ref<Hotspot>>{})
            if (h) {
                target = Flat(h->transform()->position());
                found = true;
                break;
            }
    } else if (BallRacks* racks = OptionalSingleton<BallRacks>()) {
        for (const Ref<BallRack>& r : racks->aroundTheWorldRacks)
            if (BallRack* rack = r.get(); rack && rack->gameObject()->activeInHierarchy() && rack->Owner() == main &&
                                          rack->VisibleBalls() > 0) {
                target = Flat(rack->transform()->position());
                found = true;
                break;
            }
    }
    const Vector2 offset = target - Flat(main->transform()->position());
    if (!found || (!main->HoldsBall() && offset.magnitude() < 0.5f)) {
        Steer({0.0f, 0.0f});
        return;
    }
    if (offset.magnitude() > 0.6f) {
        // Slower near the spot, so the player stops on it rather than past it.
        Steer(offset, std::clamp(offset.magnitude() / 6.0f, 0.35f, 1.0f));
        return;
    }
    Steer({0.0f, 0.0f});
    // No shot in the last seconds: every basket lands while both devices still play the match.
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (court && court->GameClock() < kLastShotClock) return;
    if (main->HoldsBall() && main->CurrentSpeed() <= 0.0f && main->CanShoot()) HoldRight(true);
}

void RobotFinger::Attack(Player* main) {
    Basket* basket = main->TargetBasket();
    if (!basket) return;
    const Vector3 rim = basket->RimCenterPosition();
    const float towardCourt = rim.x > 0.0f ? -1.0f : 1.0f;
    const Vector2 spot{rim.x + towardCourt * kShotDistance, 0.0f};
    const Vector2 offset = spot - Flat(main->transform()->position());
    if (offset.magnitude() > 1.5f) {
        Steer(offset);
        return;
    }
    Steer({0.0f, 0.0f});
    if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
    HoldRight(true);
}

void RobotFinger::Chase(Player* main) {
    Ball* ball = LooseBall(main);
    if (!ball) {
        Steer({0.0f, 0.0f});
        // The teammate has the ball: the pass button asks for it.
        Player* mate = main->Teammate();
        if (mate && mate->HoldsBall() && mate->CanPass() && leftCooldown_ == 0) {
            TapLeft();
            leftCooldown_ = 60;
        }
        return;
    }
    const Vector2 offset = Flat(ball->transform()->position()) - Flat(main->transform()->position());
    Steer(offset);
    // A ball an opponent holds is taken by a steal at close range.
    if (ball->GetState() == Ball::State::Holding && offset.magnitude() < 6.0f && leftCooldown_ == 0) {
        TapLeft();
        leftCooldown_ = 30;
    }
}

void RobotFinger::TapDunkBar(Player* main) {
    FloatingDunkBar* bar = OptionalSingleton<FloatingDunkBar>();
    if (!bar || bar->ShootingPlayer() != main || !bar->barTransform || !bar->targetBarTransform) return;
    if (std::fabs(bar->barTransform->position().x - bar->targetBarTransform->position().x) < 0.3f) {
        InputFeed::TouchDown(kBarFinger, Screen(VirtualFingers::layout->rightButton));
        barDown_ = true;
    }
}

}  // namespace cs
