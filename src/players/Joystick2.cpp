/*
 * Turns a touch in the lower right quarter of the screen into one flick action for the main
 * player. Update matches each touch to its Finger record and hands it to FingerDown, FingerMoved
 * or FingerUp; engagedFingerID lets a single finger own the ring at a time. FingerDown places and
 * shows the ring, FingerMoved detects the flick and calls Act, and FingerUp times the release of a
 * jump shot. FinishHelper gives the ring free again and fades it. Nothing is read until Show has
 * set visible.
 */
#include "players/Joystick2.h"

#include <cmath>

#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "ui/FadeOut.h"
#include "ui/ShootingUI.h"

namespace cs {

CS_REGISTER_COMPONENT(Joystick2)

void Joystick2::Describe(Fields<Joystick2>& f) {
    f.Add("maxRadius", &Joystick2::maxRadius)
        .Add("stick", &Joystick2::stick)
        .Add("background", &Joystick2::background)
        .Add("ringPieces", &Joystick2::ringPieces);
}

void Joystick2::Start() {
    if (GameObject* cam = GameObject::FindWithTag("UICamera")) uiCamera = cam->GetComponent<Camera>();
    if (Transform* s = stick.get()) {
        startPos = s->position();
        startLocalPos = s->localPosition();
    }
    fingers.reserve(10);
}

// Only arms the control: the ring stays invisible until FingerDown places it under a finger.
void Joystick2::Show() {
    visible = true;
    Utilityx::SetVisibility(transform(), false);
    if (Transform* s = stick.get()) s->SetLocalPosition(startLocalPos);
}

void Joystick2::Hide() {
    if (Transform* s = stick.get()) s->SetPosition(startPos);
    visible = false;
}

// Depth is the distance along z from the camera to the wanted plane: camera at z -10 and plane at
// 0 give 10. Without a camera the pixel coordinates pass through unconverted.
Vector3 Joystick2::WorldPoint(const Vector3& screen, float z) const {
    const Camera* cam = uiCamera.get();
    if (!cam) return {screen.x, screen.y, z};
    const float depth = z - cam->transform()->position().z;
    Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    p.z = z;
    return p;
}

void Joystick2::Update() {
    if (!visible) return;
    for (const Touch& t : Input::touches()) {
        const Vector3 at{t.position.x, t.position.y, 0.0f};
        if (t.phase == TouchPhase::Began) {
            fingers.push_back({t.fingerId, at, at, 0.0f, false});
            FingerDown(fingers.back());
            continue;
        }
        for (size_t i = 0; i < fingers.size(); ++i) {
            Finger& f = fingers[i];
            if (f.fingerId != t.fingerId) continue;
            f.position = at;
            f.timer += Time::deltaTime;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                FingerUp(f);
                // Removes the record by moving the last one into its slot, so the order of fingers
                // is not kept. The break is needed because f no longer names the lifted finger.
                fingers[i] = fingers.back();
                fingers.pop_back();
                break;
            }
            FingerMoved(f);
        }
    }
    // Counted after the touches, so a release is judged on the time summed up to the previous
    // frame.
    timeBetweenHitAndRelease += Time::deltaTime * Time::timeScale;
}

void Joystick2::FingerDown(Finger& f) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // On a 1920 x 1080 screen the touch must begin right of 960 and below 540, and no other finger
    // may own the ring.
    if (engagedFingerID != -1 || f.position.x <= 0.5f * w || f.position.y >= 0.5f * h) return;
    engagedFingerID = f.fingerId;
    transform()->SetPosition(WorldPoint(f.position, transform()->position().z));
    Utilityx::SetVisibility(transform(), true);
    // A fade still waiting from the previous flick would otherwise hide the ring that has just
    // been shown.
    StopRoutine("FinishHelper");
    if (Transform* s = stick.get()) {
        // Read after the ring has moved, since this becomes the centre from which FingerMoved
        // measures the stick's offset.
        startPos = s->parent() ? s->parent()->position() : s->position();
        s->SetPosition(startPos);
    }
}

void Joystick2::FingerMoved(Finger& f) {
    if (f.fingerId != engagedFingerID) return;
    const Vector3 p = WorldPoint(f.position, startPos.z);
    const Vector3 offset = p - startPos;
    // The stick follows the finger but stops at maxRadius: with 0.1, an offset 0.25 long is drawn
    // 0.1 from the centre in the same direction.
    if (Transform* s = stick.get()) s->SetPosition(startPos + offset.normalized() * std::min(offset.magnitude(), maxRadius));
    if (f.hitFiringDistance) return;
    // The flick is measured from where the finger went down, in world units and separately for
    // each axis, not from the clamped stick.
    const Vector3 d = p - WorldPoint(f.startPos, startPos.z);
    if (std::fabs(d.x) <= 0.2f && std::fabs(d.y) <= 0.2f) return;
    // Set before the player is checked, so one touch fires at most one action, even when there is
    // no player or a dunk is running.
    f.hitFiringDistance = true;
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (!main || main->IsDunking()) return;
    // Sideways wins over vertical: (0.25, 0.9) is Right, and Up needs x within 0.2. The enum's
    // number is also the index of the ring piece that stays lit.
    const SwipeDirection dir = std::fabs(d.x) > 0.2f ? (d.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left)
                                                      : (d.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down);
    Act(dir);
    // A jump shot keeps the finger engaged so that FingerUp can release it; after other actions
    // the ring is given free and the later lift is ignored.
    if (!main->IsShooting()) StartRoutine("FinishHelper", FinishHelper(static_cast<int>(dir)));
    StartRoutine("FadeOutRing", FadeOutRing(static_cast<int>(dir)));
    timeBetweenHitAndRelease = 0.0f;
}

void Joystick2::Act(SwipeDirection dir) {
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (!main) return;
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    switch (dir) {
    case SwipeDirection::Left:
    case SwipeDirection::Right:
        if (pm && pm->TeamHasBall()) {
            if (main->HoldsBall() && main->CanPass())
                main->Pass();
            else if (Player* mate = main->Teammate())
                mate->Pass();
        } else if (main->CanSteal()) {
            main->Steal(false);
        }
        break;
    case SwipeDirection::Up:
        if (main->CanShoot())
            main->ShootJump(Vector3::zero());
        else if (main->CanBlock())
            main->Block(false);
        break;
    case SwipeDirection::Down:
        if (main->CanDunk(false)) main->Dunk(-1);
        break;
    }
}

namespace {
/// The practice rating of a release at t for the perfect time p and the make window m.
const char* ReleaseRating(float t, float p, float m) {
    // With p 0.8 and m 0.15, 0.9 is perfect, 1.0 slightly late, 1.2 late, 0.6 slightly early and
    // 0.4 early.
    if (std::fabs(t - p) < m) return "Perfect!";
    if (t > p + 2.0f * m) return "Late Release";
    if (t > p) return "Slightly Late";
    if (t < p - 2.0f * m) return "Early Release";
    if (t < p) return "Slightly Early";
    return "IMPOSSIBLE";
}
}  // namespace

void Joystick2::FingerUp(Finger& f) {
    if (f.fingerId != engagedFingerID) return;
    if (f.hitFiringDistance) {
        GameState* gs = GameState::i();
        Player* main = gs ? gs->MainPlayer().get() : nullptr;
        if (!main) return;
        if (main->IsShooting()) {
            AnimationManager* am = AnimationManager::i();
            const float p = am ? am->perfectShotTime : 0.8f, m = am ? am->maxShotOffset : 0.15f;
            const float t = timeBetweenHitAndRelease;
            if (gs->GameType == GameType::Practice)
                if (ShootingUI* hud = ShootingUI::i()) hud->Show(ReleaseRating(t, p, m));
            main->ShootRelease(std::fabs(t - p) < m, std::fabs(t - p));
        }
    }
    StartRoutine("FadeOutRing", FadeOutRing(-1));
    StartRoutine("FinishHelper", FinishHelper(-1));
}

// Passing -1 spares no piece and fades the whole ring. The co_await at the end is what makes this
// function a coroutine.
Routine Joystick2::FadeOutRing(int except) {
    for (size_t i = 0; i < ringPieces.size(); ++i)
        if (static_cast<int>(i) != except)
            if (Transform* piece = ringPieces[i].get()) FadeOut::FadeOutTransform(piece, 0.3f);
    co_await NextFrame{};
}

Routine Joystick2::FinishHelper(int dir) {
    engagedFingerID = -1;
    co_await WaitForSeconds(0.6f);
    FadeOut::FadeOutChildren(transform(), 0.4f, 0.0f);
    // FadeOutRing left the flicked piece out, so it gets its own fade here; -1 means there was no
    // flick.
    if (dir >= 0 && dir < static_cast<int>(ringPieces.size()))
        if (Transform* piece = ringPieces[static_cast<size_t>(dir)].get()) FadeOut::FadeOutTransform(piece, 0.2f);
}

}  // namespace cs
