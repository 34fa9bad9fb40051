/*
 * Slides a message banner between its resting place and a point 0.75 above it. Start records the
 * resting place and parks the banner above it, hidden. Show makes it visible and starts two
 * routines side by side, one dropping it and one raising it later. Both motions are offsets from
 * the recorded position, so Start has to run before Show.
 */
#include "ui/AchievementUI.h"

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "ui/OneShotTween.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(AchievementUI)

void AchievementUI::Describe(Fields<AchievementUI>& f) { f.Add("text", &AchievementUI::text); }

void AchievementUI::Start() {
    startLocalPos = transform()->localPosition();
    transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, 0.75f, 0.0f));
    Utilityx::SetVisibility(transform(), false);
}

void AchievementUI::Show(const std::string& message) {
    if (text) text->SetText(message);
    Utilityx::SetVisibility(transform(), true);
    StartRoutine(DropHelper());
    // The 2.2 s wait overlaps the 0.5 s drop, so the banner rests for about 1.7 s.
    StartRoutine(RiseLaterHelper());
}

void AchievementUI::Hide(bool immediately) {
    if (immediately)
        Utilityx::SetVisibility(transform(), false);
    else
        StartRoutine(RiseHelper());
}

Routine AchievementUI::DropHelper() {
    for (float t = 0.0f; t < 0.5f; t += OneShotTween::GameStep()) {
        transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, Mathfx::Berp(0.75f, 0.0f, t / 0.5f), 0.0f));
        co_await NextFrame{};
    }
    // The loop stops without drawing the end of the curve, so the exact position is set here.
    transform()->SetLocalPosition(startLocalPos);
}

Routine AchievementUI::RiseLaterHelper() {
    co_await WaitForSeconds(2.2f);
    co_await StartRoutine(RiseHelper());
}

Routine AchievementUI::RiseHelper() {
    for (float t = 0.0f; t < 0.5f; t += OneShotTween::GameStep()) {
        transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, Mathfx::Berp(0.0f, 0.75f, t / 0.5f), 0.0f));
        co_await NextFrame{};
    }
    transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, 0.75f, 0.0f));
}

}  // namespace cs
