/*
 * Shows the active powerup's name and icon, and hides them at once or through a fade. Show first
 * cancels any fade under way, then sets text and colours, starts the pop and turns the renderers
 * on. The delayed Hide runs as a routine that fades both parts and turns the renderers off at the
 * end.
 */
#include "ui/PowerupUI.h"

#include <string>

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "modes/Powerup.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/BerpIn.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(PowerupUI)

void PowerupUI::Describe(Fields<PowerupUI>& f) {
    f.Add("textMesh", &PowerupUI::textMesh).Add("iconTransform", &PowerupUI::iconTransform);
}

void PowerupUI::SetShown(bool on) {
    Utilityx::SetVisibility(transform(), on);
    visible = on;
}

void PowerupUI::StopFade() {
    // Left running, the routine would reach its SetShown(false) and hide the newly shown powerup.
    StopRoutine("HideHelper");
    // Each tween settles on its end colour as it goes; Show then paints the banner white again.
    for (Transform* part : {textMesh ? textMesh->transform() : nullptr, iconTransform.get()}) {
        if (!part) continue;
        // Destroyed immediately so that the end colours are written now; a later removal would
        // overwrite the white that Show paints.
        for (FadeColor* fade : part->gameObject()->GetComponentsInChildren<FadeColor>(true)) DestroyImmediate(fade);
    }
}

void PowerupUI::Show(const Powerup& pu) {
    StopFade();
    if (textMesh) {
        textMesh->SetText(std::string(pu.Name()));
        Utilityx::SetColor(textMesh->transform(), Color::white());
    }
    // A finished fade leaves the icon black and the text transparent, so both need repainting
    // before they are shown again.
    if (iconTransform) Utilityx::SetColor(iconTransform.get(), Color::white());
    // A null result only means there is no pop; the banner is shown either way.
    if (BerpIn* pop = BerpIn::BerpInTransform(transform(), 0.45f, 1.4f)) pop->scaleZ = false;
    SetShown(true);
}

void PowerupUI::Hide(bool immediately) {
    if (immediately)
        SetShown(false);
    else
        StartRoutine("HideHelper", HideHelper());
}

Routine PowerupUI::HideHelper() {
    // The label and the icon draw themselves: each fades with whatever it holds.
    if (textMesh) {
        FadeColor::FadeTransform(textMesh->transform(), 1.0f, Color::white(), Colorx::transparentWhite);
        FadeColor::FadeChildren(textMesh->transform(), 1.0f, Color::white(), Colorx::transparentWhite, 0.0f);
    }
    if (Transform* icon = iconTransform.get()) {
        FadeColor::FadeTransform(icon, 1.0f, Color::white(), Color::black());
        FadeColor::FadeChildren(icon, 1.0f, Color::white(), Color::black(), 0.0f);
    }
    // Outlasts the 1 s fades by 0.2 s, so the renderers go off after the colours have arrived.
    co_await WaitForSeconds(1.2f);
    SetShown(false);
}

}  // namespace cs
