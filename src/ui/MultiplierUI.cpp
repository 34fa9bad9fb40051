/*
 * Setting the multiplier drives the banner: a value above 1 shows, pops and relabels it, and a
 * return to 1 starts a timed fade that ends in Hide. The visible flag links the two paths, since
 * the fade is started only while it is set.
 */
#include "ui/MultiplierUI.h"

#include <string>

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/BerpIn.h"
#include "ui/FadeOut.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplierUI)

void MultiplierUI::Describe(Fields<MultiplierUI>& f) {
    f.Add("textMesh", &MultiplierUI::textMesh).Add("multiplier", &MultiplierUI::multiplier);
}

void MultiplierUI::Multiplier(int v) {
    // Stored before Show runs, because Show reads the field and returns early at 1 or less.
    multiplier = v;
    if (v > 1) {
        Show();
        if (textMesh) textMesh->SetText(std::to_string(v) + "x");
    } else if (v == 1 && visible) {
        StartRoutine("HideHelper", HideHelper());
    }
}

void MultiplierUI::Show() {
    visible = true;
    if (multiplier <= 1) return;
    Utilityx::SetVisibility(transform(), true);
    BerpIn::BerpInTransform(transform(), 0.3f, 0.01f);
}

void MultiplierUI::Hide() {
    Utilityx::SetVisibility(transform(), false);
    visible = false;
}

Routine MultiplierUI::HideHelper() {
    if (!visible) co_return;
    FadeOut::FadeOutChildren(transform(), 0.3f, 0.2f);
    co_await WaitForSeconds(0.3f);
    Hide();
}

}  // namespace cs
