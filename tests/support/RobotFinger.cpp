#include "support/RobotFinger.h"

#include <cmath>

#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "modes/GameState.h"
#include "modes/Tutorial.h"
#include "modes/TutorialManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FloatingDunkBar.h"
#include "ui/UIButton.h"

namespace cs {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
/// Pixels from the stick's centre that push it all the way (its reach is 54 px at 720 high).
constexpr float kPush = 50.0f;
/// Where the player shoots from: this far in front of the rim, well inside the two-point line.
constexpr float kShotDistance = 12.0f;
/// Frames a tip is read before its continue button is clicked; a click that did not take is made
/// again after kTipRetryFrames.
constexpr int kTipReadFrames = 45, kTipRetryFrames = 40;

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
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
    if (AnswerTip() || AnswerReward()) return;
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    if (!gs->GameActive || !main) {
        LiftAll();
        return;
    }
    if (main->IsDunking()) {
        // The bar takes taps only once the press that started the dunk is lifted.
        Steer({0.0f, 0.0f});
        HoldRight(false);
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

bool RobotFinger::AnswerReward() {
    RewardScreen* reward = RewardScreen::Exists() ? RewardScreen::i() : nullptr;
    if (!reward || !reward->Visible()) {
        if (scratchFrames_ > 0 || continueFrames_ > 0) InputFeed::MouseButton(0, false);
        scratchFrames_ = continueFrames_ = 0;
        return false;
    }
    LiftAll();
    if (!reward->RewardsPlaced() || reward->scratchOffItems.empty()) return true;
    auto onScreen = [](const UIButton* b, Vector3 world) {
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(world);
        return Vector2{p.x, p.y};
    };
    if (!reward->hasScratched) {
        // One coating vertex of the middle card a frame, the press held; the card counts once let go.
        ScratchOffItem* card = reward->scratchOffItems[reward->scratchOffItems.size() / 2].get();
        if (!card || !card->RaycastCamera() || card->vertices.empty() || !card->meshFilter) return true;
        const size_t frame = static_cast<size_t>(scratchFrames_++);
        if (frame < card->vertices.size()) {
            const Vector3 vertex = card->vertices[frame];
            InputFeed::MouseMove(onScreen(card, card->meshFilter->transform()->TransformPoint(vertex)));
            InputFeed::MouseButton(0, true);
        } else {
            InputFeed::MouseButton(0, false);
            if (frame > card->vertices.size() + 10) scratchFrames_ = 0;
        }
        return true;
    }
    // Scratched: let go, then click continue (again, should a click not take).
    const int frame = continueFrames_++;
    if (frame == 0) InputFeed::MouseButton(0, false);
    UIButton* next = reward->continueButton.get();
    if (!next || !next->Visible() || !next->RaycastCamera()) return true;
    if (frame % kTipRetryFrames == kTipRetryFrames / 2) {
        InputFeed::MouseMove(onScreen(next, next->transform()->position()));
        InputFeed::MouseButton(0, true);
    } else if (frame % kTipRetryFrames == kTipRetryFrames / 2 + 2) {
        InputFeed::MouseButton(0, false);
    }
    return true;
}

bool RobotFinger::ToldToDunk(const Player* main) {
    TutorialManager* tutorial = TutorialManager::Exists() ? TutorialManager::i() : nullptr;
    return tutorial && tutorial->IsActive() && tutorial->CanDunk() && main->DunkPower() >= 1.0f;
}

bool RobotFinger::AnswerTip() {
    Tutorial* tip = Tutorial::Exists() ? Tutorial::i() : nullptr;
    if (!tip || !tip->WaitingOnAction()) {
        if (tipFrames_ > kTipReadFrames) InputFeed::MouseButton(0, false);
        tipFrames_ = 0;
        return false;
    }
    LiftAll();
    ++tipFrames_;
    if (tipFrames_ == kTipReadFrames) {
        UIButton* button = tip->gameObject()->GetComponentInChildren<UIButton>();
        Camera* camera = button ? button->RaycastCamera() : nullptr;
        if (!camera) return true;
        const Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
        tipClickAt_ = {at.x, at.y};
        InputFeed::MouseMove(tipClickAt_);
        InputFeed::MouseButton(0, true);
    } else if (tipFrames_ == kTipReadFrames + 2) {
        InputFeed::MouseButton(0, false);
    } else if (tipFrames_ > kTipReadFrames + kTipRetryFrames) {
        tipFrames_ = 0;
    }
    return true;
}

void RobotFinger::Attack(Player* main) {
    Basket* basket = main->TargetBasket();
    if (!basket) return;
    const Vector3 rim = basket->RimCenterPosition();
    // Told to dunk, the player runs at the rim and presses shoot on the way, as a dunk asks.
    if (ToldToDunk(main)) {
        Steer(Flat(rim) - Flat(main->transform()->position()));
        if (main->CanDunk(false)) HoldRight(true);
        return;
    }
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
