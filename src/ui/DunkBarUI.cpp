/*
 * Draws a player's dunk power as a bar, by shifting an alpha texture. Update compares the power
 * with currentSize, the level last aimed for, and starts a fill when it rises or empties the bar
 * when it runs out. A full bar also pulses in colour. The fill sets animating, which holds Update
 * back until it is done, so whatever stops the routines midway must clear that flag, as Use does.
 */
#include "ui/DunkBarUI.h"

#include "foundation/Colorx.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkBarUI)

void DunkBarUI::Describe(Fields<DunkBarUI>& f) {
    f.Add("kind", &DunkBarUI::kind)
        .Add("headerTransform", &DunkBarUI::headerTransform).Optional()  // the meter shows beside the controller button from its first frame
        .Add("controllerTransform", &DunkBarUI::controllerTransform)
        .Add("headerBar", &DunkBarUI::headerBar).Optional()  // the meter shows beside the controller button from its first frame
        .Add("headerBarBlurred", &DunkBarUI::headerBarBlurred).Optional()  // the meter shows beside the controller button from its first frame
        .Add("controllerBar", &DunkBarUI::controllerBar)
        .Add("controllerBarRange", &DunkBarUI::controllerBarRange)
        .Add("headerBarRange", &DunkBarUI::headerBarRange);
}

Player* DunkBarUI::GetPlayer() const { return player.get(); }
void DunkBarUI::SetPlayer(Player* p) { player = p; }

void DunkBarUI::Awake() {
    if (Renderer* r = headerBar.get()) headerBarMat_ = r->material();
    if (Renderer* r = headerBarBlurred.get()) headerBarBlurredMat_ = r->material();
    if (Renderer* r = controllerBar.get()) controllerBarMat_ = r->material();
    audioSource = GetComponent<AudioSource>();
}

void DunkBarUI::Start() {
    // Overrides the kind loaded from content.
    kind = DunkBarKind::Controller;
    currentSize = 0.0f;
    ApplySize(0.0f);
}

void DunkBarUI::Show() {
    // Shows only the bar of the current kind, while Hide switches off both.
    Transform* root = kind == DunkBarKind::Controller ? controllerTransform.get() : headerTransform.get();
    if (root) Utilityx::SetVisibility(root, true);
    visible = true;
}

void DunkBarUI::Hide() {
    if (Transform* t = headerTransform.get()) Utilityx::SetVisibility(t, false);
    if (Transform* t = controllerTransform.get()) Utilityx::SetVisibility(t, false);
    visible = false;
}

void DunkBarUI::SetTint(const Color& c) {
    // The blurred header bar is not tinted.
    if (headerBarMat_) headerBarMat_->SetColor("_MainColor", c);
    if (controllerBarMat_) controllerBarMat_->SetColor("_MainColor", c);
}

// A new game's meter starts empty and still: the last game's pulse or fill must not run on into it.
void DunkBarUI::Reset() { Use(); }

void DunkBarUI::ApplySize(float s) {
    if (kind == DunkBarKind::Controller) {
        // The range maps the fill, 0 to 1, to the texture offset that uncovers that much of the
        // bar.
        if (controllerBarMat_) controllerBarMat_->SetTextureOffset("_AlphaTex", {controllerBarRange.Lerp(s), 0.0f});
        return;
    }
    for (Material* m : {headerBarMat_, headerBarBlurredMat_})
        if (m) m->SetTextureOffset("_AlphaTex", {headerBarRange.Lerp(s), 0.0f});
}

void DunkBarUI::Update() {
    Player* p = player.get();
    // A rise during a fill isn't lost: it is seen on the first update after the fill ends.
    if (!p || animating) return;
    const float power = p->DunkPower();
    if (power > currentSize) {
        // No fill is running at this point, so this ends a pulse at most.
        StopAllRoutines();
        if (AudioSource* a = audioSource.get()) a->Stop();
        // Takes the old currentSize as its start, so it must come before the assignment below.
        StartRoutine("FillHelper", FillHelper(currentSize, power, 0.6f));
        currentSize = power;
        if (power >= 1.0f) {
            currentSize = 1.0f;
            StartRoutine("PulseColor", PulseColor());
        }
    } else if (power < 0.001f && currentSize > 0.1f) {
        // Only a drop to almost zero empties the bar; a fall from 0.8 to 0.5 leaves it as drawn.
        Use();
    }
}

Routine DunkBarUI::FillHelper(float from, float to, float length) {
    animating = true;
    AudioSource* a = audioSource.get();
    if (a) a->Play();
    float t = 0.0f;
    while (t < length) {
        const float size = Mathfx::Hermite(from, to, t / length);
        // The pitch climbs with the bar: 0.5 when empty, 0.8 at 0.6 and 1 when full.
        if (a) a->pitch = size * 0.5f + 0.5f;
        ApplySize(size);
        co_await NextFrame{};
        t += Utilityx::DeltaTime();
    }
    animating = false;
    if (a) a->Stop();
    // The last frame of the loop falls short of the end, so the exact level is set here.
    ApplySize(to);
}

Routine DunkBarUI::PulseColor() {
    const Color orange = Colorx::Hex("FFA526");
    float t = 0.0f;
    for (;;) {
        // One sweep from white to orange takes 1 / 1.5, about 0.67 s, and the way back as long. It
        // has no end of its own and runs until the routines are stopped.
        const float q = Mathf::PingPong(t * 1.5f, 1.0f);
        SetTint(Color::Lerp({1, 1, 1, 1}, orange, Mathfx::Coserp(0.0f, 1.0f, q)));
        co_await NextFrame{};
        t += Time::deltaTime;
    }
}

void DunkBarUI::Use() {
    StopAllRoutines();
    // A stopped FillHelper never reaches its own cleanup, so the flag and the sound are reset
    // here; otherwise Update would return early for good.
    animating = false;
    if (AudioSource* a = audioSource.get()) a->Stop();
    currentSize = 0.0f;
    ApplySize(0.0f);
    // The pulse may have been stopped at any shade.
    SetTint({1, 1, 1, 1});
}

}  // namespace cs
