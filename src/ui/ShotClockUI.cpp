/*
 * Writes the court's shot clock to the label each frame as whole seconds, touching the label only
 * when the text changes.
 */
#include "ui/ShotClockUI.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/CourtManager.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(ShotClockUI)

void ShotClockUI::Describe(Fields<ShotClockUI>& f) { f.Add("textMesh", &ShotClockUI::textMesh); }

void ShotClockUI::Hide() { Utilityx::SetVisibility(transform(), false); }

void ShotClockUI::LateUpdate() {
    CourtManager* court = CourtManager::instance.get();
    // Exists is asked before i(), so with no court manager the method simply returns below.
    if (!court && CourtManager::Exists()) court = CourtManager::i();
    if (!court || !textMesh) return;
    char text[32];
    // The integer cast drops the fraction before N0 can round, so 4.9 shows as 4s. One byte is
    // held back for the s.
    size_t n = NumberText::N0(static_cast<double>(static_cast<long long>(court->ShotClock())), text, sizeof text - 1);
    text[n++] = 's';
    NumberText::SetIfChanged(textMesh.get(), std::string_view(text, n));
}

}  // namespace cs
