#include "support/RobotFinger.h"

#include <cmath>

#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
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

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

/// In a Hotspots game: the live hotspot nearest the player, which a shot must be taken from.
const Hotspot* NearestHotspot(const Player* main) {
    HotspotsGameManager* mode = GameState::HotspotsGame() ? OptionalSingleton<HotspotsGameManager>() : nullptr;
    if (!mode) return nullptr;
    const Hotspot* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Hotspot>& r : mode->hotspots) {
        const Hotspot* h = r.get();
        if (!h || !h->Alive()) continue;
        const float d = (Flat(h->transform()->position()) - Flat(main->transform()->position())).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}

/// In a Hotspots game: a ball on the hotspot rack, which walking into the rack hands over.
const Ball* RackBall(const Player* main) {
    BallRacks* racks = GameState::HotspotsGame() ? OptionalSingleton<BallRacks>() : nullptr;
    BallRack* rack = racks ? racks->hotspotRack.get() : nullptr;
    return rack ? rack->FindClosestBall(main->transform()->position()) : nullptr;
}
}  // namespace

Vector2 RobotFinger::Screen(Vector2 fraction) {
    return {fraction.x * static_cast<float>(cs::Screen::width), fraction.y * static_cast<float>(cs::Screen::height)};
}

void RobotFinger::Steer(Vector2 direction) {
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
    stickAt_ = centre + direction.normalized() * kPush;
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
        HoldRight(false);  // the dunk bar waits for the press that started the dunk to lift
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
    if (main->HoldsBall())
        Attack(main);
    else
        Chase(main);
}

void RobotFinger::Attack(Player* main) {
    Basket* basket = main->TargetBasket();
    if (!basket) return;
    const Vector3 rim = basket->RimCenterPosition();
    const float towardCourt = rim.x > 0.0f ? -1.0f : 1.0f;
    const Hotspot* hotspot = NearestHotspot(main);
    const Vector2 spot = hotspot ? Flat(hotspot->transform()->position()) : Vector2{rim.x + towardCourt * kShotDistance, 0.0f};
    const Vector2 offset = spot - Flat(main->transform()->position());
    if (offset.magnitude() > 1.5f) {
        Steer(offset);
        // A Hotspots dunk round is won by a dunk: the button dunks while running at the basket.
        if (GameState::HotspotsGame() && main->CanDunk(false)) HoldRight(true);
        return;
    }
    Steer({0.0f, 0.0f});
    if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
    HoldRight(true);
}

void RobotFinger::Chase(Player* main) {
    // Shot balls of a Hotspots game cannot be picked up again: each shot takes a new one from the rack.
    const Ball* ball = GameState::HotspotsGame() ? RackBall(main) : LooseBall(main);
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
