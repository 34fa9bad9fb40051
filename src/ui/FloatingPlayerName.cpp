/*
 * Puts a two-line label above a player for a set time. Show fills the lines, switches the listed
 * effects on and starts a timed routine that fades the label, switches the effects off and hides
 * the screen. Between the two, LateUpdate moves the label with the player held in followingPlayer.
 */
#include "ui/FloatingPlayerName.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "ui/BerpIn.h"
#include "ui/FadeOut.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingPlayerName)

void FloatingPlayerName::Describe(Fields<FloatingPlayerName>& f) {
    f.Add("textLine1", &FloatingPlayerName::textLine1)
        .Add("textLine2", &FloatingPlayerName::textLine2)
        .Add("fadeOut", &FloatingPlayerName::fadeOut)
        .Add("componentEffects", &FloatingPlayerName::componentEffects).Optional();  // a name may switch nothing
}

FloatingPlayerName* FloatingPlayerName::i() { return SceneInstance<FloatingPlayerName>::Get(); }
void FloatingPlayerName::OnEnable() { SceneInstance<FloatingPlayerName>::Set(this); }
void FloatingPlayerName::OnDisable() { SceneInstance<FloatingPlayerName>::Clear(this); }

void FloatingPlayerName::Start() {
    // The effects start switched off, so they run only from a Show until the end of its routine.
    SwitchEffects(false);
    // The faded lines' own materials, which the fade's colours change: made now rather than in play.
    for (const Ref<Transform>& t : fadeOut)
        if (Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr) r->material();
}

void FloatingPlayerName::SwitchEffects(bool on) {
    for (const Ref<Behaviour>& b : componentEffects)
        if (Behaviour* live = b.get()) live->SetEnabled(on);
}

void FloatingPlayerName::Show(Player* p, float length) {
    followingPlayer = p;
    if (textLine1) textLine1->SetText("Player 1");
    // The name may come from a game service or a keyboard: shown as text, cut to the label.
    if (textLine2) textLine2->SetText(p ? Utilityx::Truncate(p->playerName, kMaxNameLength) : std::string());
    if (textLine1) BerpIn::BerpInTransform(textLine1->transform(), 0.4f, 0.8f);
    UIScreen::Show();
    SwitchEffects(true);
    // An earlier show's countdown would otherwise hide this one early: with shows of 3 s made at 0
    // s and 2 s, the fade begins at 5 s, not at 3 s.
    StopRoutine("HideHelper");
    StartRoutine("HideHelper", HideHelper(length));
}

Routine FloatingPlayerName::HideHelper(float length) {
    co_await WaitForSeconds(length);
    for (const Ref<Transform>& t : fadeOut)
        if (Transform* live = t.get()) FadeOut::FadeOutTransform(live, 0.4f);
    co_await WaitForSeconds(0.38f);
    SwitchEffects(false);
    Hide();
}

void FloatingPlayerName::LateUpdate() {
    Player* p = followingPlayer.get();
    // Without a live player the label stays at its last position.
    if (visible && p) transform()->SetPosition(p->transform()->position() + Vector3::up() * 8.0f);
}

}  // namespace cs
