/*
 * Shows a shot count above a player and keeps it there until a timed routine fades and hides it.
 * Show sets the player and text and restarts the routine, and LateUpdate then follows the player
 * while the screen is visible.
 */
#include "ui/FloatingStreak.h"

#include <string>

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "ui/FadeOut.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingStreak)

void FloatingStreak::Describe(Fields<FloatingStreak>& f) { f.Add("textLine1", &FloatingStreak::textLine1); }

FloatingStreak* FloatingStreak::i() { return SceneInstance<FloatingStreak>::Get(); }
void FloatingStreak::OnEnable() { SceneInstance<FloatingStreak>::Set(this); }
void FloatingStreak::OnDisable() { SceneInstance<FloatingStreak>::Clear(this); }

void FloatingStreak::Show(Player* p, int shots) {
    followingPlayer = p;
    if (textLine1) textLine1->SetText(std::to_string(shots) + " Shots");
    UIScreen::Show();
    // Restarting gives each new count its full 5 s: shows at 0 s and 4 s start the fade at 9 s,
    // not at 5 s.
    StopRoutine("HideHelper");
    StartRoutine("HideHelper", HideHelper());
}

Routine FloatingStreak::HideHelper() {
    co_await WaitForSeconds(5.0f);
    FadeOut::FadeOutChildren(transform(), 0.4f, 0.0f);
    co_await WaitForSeconds(0.38f);
    Hide();
}

void FloatingStreak::LateUpdate() {
    Player* p = followingPlayer.get();
    if (visible && p) transform()->SetPosition(p->transform()->position() + Vector3::up() * 8.0f);
}

}  // namespace cs
