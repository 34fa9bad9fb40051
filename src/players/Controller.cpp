/*
 * Each frame the texture and the enabled state of the two buttons are chosen from who has the
 * ball, and the button messages turn presses into calls on the main player or its teammate. A jump
 * shot spans two messages: the press zeroes a clock and sets shooting, Update advances the clock,
 * and the release compares it with the perfect time to settle the score. Showing and hiding slide
 * the whole object between startPos and a point yOffset below it, so Start has to record startPos
 * first. While visible is false, Update and the message handlers do nothing.
 */
#include "players/Controller.h"

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/Tutorial.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "simulation/CourtManager.h"
#include "ui/DunkBarUI.h"
#include "ui/FloatingShotBar.h"
#include "ui/UIControllerButton.h"

namespace cs {

CS_REGISTER_COMPONENT(Controller)

void Controller::Describe(Fields<Controller>& f) {
    f.Add("debugSettings", &Controller::debugSettings)
        .Add("shootTexture", &Controller::shootTexture)
        .Add("dunkTexture", &Controller::dunkTexture)
        .Add("blockTexture", &Controller::blockTexture)
        .Add("passTexture", &Controller::passTexture)
        .Add("stealTexture", &Controller::stealTexture)
        .Add("tauntTexture", &Controller::tauntTexture)
        .Add("joystick", &Controller::joystick)
        .Add("leftButton", &Controller::leftButton)
        .Add("rightButton", &Controller::rightButton)
        .Add("yOffset", &Controller::yOffset);
}

void Controller::Messages(MessageMap<Controller>& m) {
    m.On<&Controller::OnPlayerPass>("OnPlayerPass")
        .On<&Controller::OnPlayerShootJump>("OnPlayerShootJump")
        .On<&Controller::OnPlayerShootRelease>("OnPlayerShootRelease")
        .On<&Controller::OnPlayerDunk>("OnPlayerDunk");
}

Player* Controller::MainPlayer() const { return mainPlayer.get(); }
void Controller::SetMainPlayer(Player* p) { mainPlayer = p; }

void Controller::Awake() {
    visible = false;
    Utilityx::SetVisibility(transform(), false);
    if (UIControllerButton* r = rightButton.get()) {
        const float s = r->transform()->localScale().x;
        // The x scale stands for all three axes; a button of scale 2 grows to 2.34 while a dunk is
        // on offer.
        rightButtonScaleRange = {s, 1.17f * s};
        if (Renderer* rend = r->GetComponent<Renderer>()) rightButtonMat = rend->materials().empty() ? nullptr : rend->materials()[0];
    }
    if (UIControllerButton* l = leftButton.get())
        if (Renderer* rend = l->GetComponent<Renderer>()) leftButtonMat = rend->materials().empty() ? nullptr : rend->materials()[0];
}

void Controller::Start() {
    startPos = transform()->position();
    // The resting place is read before the object is lowered: resting at height 5 with a yOffset
    // of 1.12, it starts at 3.88.
    transform()->SetPosition(startPos - Vector3{0.0f, yOffset, 0.0f});
}

void Controller::SetHeight(float y) {
    Vector3 p = transform()->position();
    transform()->SetPosition({p.x, y, p.z});
}

void Controller::ShowParts() {
    if (UIControllerButton* l = leftButton.get()) l->Show();
    if (UIControllerButton* r = rightButton.get()) r->Show();
    if (Joystick* j = joystick.get()) j->Show();
}

void Controller::HideParts() {
    transform()->SetPosition(startPos - Vector3{0.0f, yOffset, 0.0f});
    if (Joystick* j = joystick.get()) {
        Utilityx::SetVisibility(j->transform(), false);
        j->Hide();
    }
    if (UIControllerButton* l = leftButton.get()) l->Hide();
    if (UIControllerButton* r = rightButton.get()) r->Hide();
}

// Overlapping slides: each Show or Hide stops the other's routine, so the last call's state holds.
void Controller::Show(bool immediately) {
    visible = true;
    StopRoutine("HideHelper");
    StopRoutine("ShowHelper");
    if (immediately) {
        transform()->SetPosition(startPos);
        if (Joystick* j = joystick.get()) Utilityx::SetVisibility(j->transform(), true);
        ShowParts();
        return;
    }
    StartRoutine("ShowHelper", ShowHelper());
}

void Controller::Hide(bool immediately) {
    // HideHelper starts its slide from the raised position, so a second call let through would
    // make the lowered controls jump up and sink again.
    if (!visible) return;
    visible = false;
    StopRoutine("ShowHelper");
    StopRoutine("HideHelper");
    if (immediately) {
        HideParts();
        return;
    }
    StartRoutine("HideHelper", HideHelper());
}

Routine Controller::ShowHelper() {
    ShowParts();
    float timer = 0.0f;
    while (timer < 0.4f) {
        SetHeight(Mathfx::Berp(startPos.y - yOffset, startPos.y, timer / 0.4f));
        co_await NextFrame{};
        timer += Time::deltaTime;
    }
    // The loop ends once the timer reaches 0.4, before a step with the ratio at 1, so the end
    // position is set here.
    transform()->SetPosition(startPos);
}

Routine Controller::HideHelper() {
    float timer = 0.0f;
    while (timer < 0.4f) {
        SetHeight(Mathfx::Berp(startPos.y, startPos.y - yOffset, timer / 0.4f));
        co_await NextFrame{};
        timer += Time::deltaTime;
    }
    // The parts go only after the slide, so they stay in view on the way down.
    HideParts();
}

void Controller::ShowJoystick() {
    visible = true;
    transform()->SetPosition(startPos);
    if (Joystick* j = joystick.get()) j->Show();
}

// Leaves visible alone: presses are ignored until Show or ShowJoystick has set it.
void Controller::ShowRightButton() {
    if (UIControllerButton* r = rightButton.get()) r->Show();
    if (DunkBarUI* bar = DunkBarUI::i()) bar->Show();
}

void Controller::SetFace(UIControllerButton*, const std::shared_ptr<Material>& mat,
                         const std::shared_ptr<Texture2D>& tex) {
    if (mat && tex) mat->SetMainTexture(tex);
}

void Controller::UpdateAttack(Player* p) {
    if (UIControllerButton* l = leftButton.get(); l && l->Visible()) {
        Player* mate = p->Teammate();
        if (!canTaunt) {
            SetFace(l, leftButtonMat, passTexture);
            // The teammate's readiness counts as well, because OnPlayerPass lets the teammate pass
            // when the main player is not holding the ball.
            if (p->CanPass() || (mate && mate->CanPass()))
                l->Enable();
            else
                l->Disable();
        } else if (!p->CanPass()) {
            l->Disable();
        }
    }
    if (UIControllerButton* r = rightButton.get(); r && r->Visible()) {
        const bool d = p->CanDunk(false);
        SetFace(r, rightButtonMat, d ? dunkTexture : shootTexture);
        const float target = rightButtonScaleRange.Lerp(d ? 1.0f : 0.0f);
        Transform* t = r->transform();
        // The step is a distance over three axes: growing from 1 to 1.17 covers about 0.29, so it
        // takes about 0.29 seconds.
        t->SetLocalScale(Vector3::MoveTowards(t->localScale(), {target, target, target}, Time::deltaTime));
        // IsShooting keeps the button enabled during the jump, when its release still has to come
        // through.
        if (p->CanShoot() || p->IsShooting())
            r->Enable();
        else
            r->Disable();
    }
}

void Controller::UpdateDefence(Player*) {
    if (UIControllerButton* l = leftButton.get(); l && l->Visible()) {
        SetFace(l, leftButtonMat, canSteal ? stealTexture : tauntTexture);
        l->Enable();
    }
    if (UIControllerButton* r = rightButton.get()) {
        if (r->Visible() && canBlock) {
            SetFace(r, rightButtonMat, blockTexture);
            r->Enable();
        } else {
            r->Disable();
        }
    }
}

void Controller::Update() {
    Player* p = mainPlayer.get();
    // Returning here also stops the shot clock below, so a shot's time does not run on while input
    // is off.
    if (!acceptsInput || !p || !visible || p->computerControlled) return;
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    const bool attack = p->HoldsBall() || (pm && pm->TeamHasBall());
    if (attack)
        UpdateAttack(p);
    else
        UpdateDefence(p);
    // Comes after the attack and defence updates, which may have enabled the buttons, so that the
    // lock has the last word.
    if (PlayerAgent* agent = p->GetPlayerAgent(); agent && agent->Locked()) {
        if (UIControllerButton* l = leftButton.get()) l->Disable();
        if (UIControllerButton* r = rightButton.get()) r->Disable();
    }
    if (debugSettings.useShotBar && shooting)
        if (FloatingShotBar* bar = FloatingShotBar::i()) bar->SetPosition(timeBetweenHitAndRelease);
    // The clock runs in scaled seconds: at a speed of 1.5, 0.4 seconds after the press it reads
    // 0.6. The press handler zeroes it, so its value between shots does not matter.
    timeBetweenHitAndRelease += Time::deltaTime * shotBarSpeed;
}

// A press under a tutorial tip starts nothing (the tip is read and dismissed first); a shot held
// before the tip came up is still let go.
void Controller::OnPlayerPass() {
    Player* p = mainPlayer.get();
    if (!visible || !p || Tutorial::Showing()) return;
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    if (pm && pm->TeamHasBall()) {
        if (p->HoldsBall())
            p->Pass();
        else if (Player* mate = p->Teammate())
            mate->Pass();
    } else if (canSteal) {
        p->Steal(false);
    } else {
        p->Taunt(-1, true);
    }
}

void Controller::OnPlayerShootJump() {
    Player* p = mainPlayer.get();
    if (!visible || !p || Tutorial::Showing()) return;
    // A dunk takes precedence over a jump shot and leaves the shot clock and shooting untouched.
    if (p->CanDunk(false)) {
        p->Dunk(-1);
        return;
    }
    if (p->CanShoot()) {
        if (debugSettings.useShotBar) {
            // Both are drawn anew per shot and together set the real time to the perfect moment: a
            // target of 0.75 at speed 1.5 is reached after 0.5 seconds.
            shotBarTargetTime = Random::Range(0.6f, 0.9f);
            shotBarSpeed = Random::Range(1.1f, 1.6f);
            if (FloatingShotBar* bar = FloatingShotBar::i()) {
                bar->Show(p);
                bar->SetTargetPosition(shotBarTargetTime);
            }
            p->ShootJump(Vector3::zero());
        } else {
            p->ShootJump(Vector3::zero());
            // Without the bar the clock counts plain seconds; a speed left from an earlier bar
            // shot would skew the comparison with perfectShotTime.
            shotBarSpeed = 1.0f;
        }
        timeBetweenHitAndRelease = 0.0f;
        shooting = true;
    } else if (p->CanBlock()) {
        p->Block(false);
    }
}

void Controller::OnPlayerShootRelease() {
    Player* p = mainPlayer.get();
    if (!acceptsInput || !visible || !shooting || !p || !p->HoldsBall() || !p->IsJumpShooting()) return;
    AnimationManager* am = AnimationManager::i();
    float perfect = am ? am->perfectShotTime : 0.8f;
    if (debugSettings.useShotBar) {
        perfect = shotBarTargetTime;
        if (FloatingShotBar* bar = FloatingShotBar::i()) bar->HideAfterDelay();
    }
    const float t = timeBetweenHitAndRelease;
    const float w = MakeWindowFor(p);
    const bool willScore = CourtManager::WillScore(t, perfect, w);
    lastShotSaying = CourtManager::WillScoreText(t, perfect, w);
    // The signed error goes along: a release at 0.7 against a perfect 0.8 passes -0.1, so early is
    // negative.
    p->ShootRelease(willScore, t - perfect);
    shooting = false;
}

// The fallbacks let a window be worked out when either manager is absent; the accuracy one equals
// CharacterManager's default range.
float Controller::MakeWindowFor(Player* p) {
    AnimationManager* am = AnimationManager::i();
    CharacterManager* cm = CharacterManager::i();
    const Rangef accuracy = cm ? cm->shootingAccuracyRange : Rangef{-0.1f, 0.1f};
    return CourtManager::MakeWindow(p->Placement(), p->shooting2PtAbility, p->shooting3PtAbility,
                                    am ? am->maxShotOffset : 0.15f, accuracy.min, accuracy.max);
}

void Controller::OnPlayerDunk() {
    Player* p = mainPlayer.get();
    if (visible && p && !Tutorial::Showing() && p->CanDunk(false)) p->Dunk(-1);
}

}  // namespace cs
