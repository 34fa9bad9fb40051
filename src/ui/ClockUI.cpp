/*
 * Writes the court's game clock into a text mesh after each frame's updates, while shown. Format
 * picks the layout by the time left and needs no instance.
 */
#include "ui/ClockUI.h"

#include <cmath>
#include <cstdio>

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/CourtManager.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(ClockUI)

void ClockUI::Describe(Fields<ClockUI>& f) { f.Add("textMesh", &ClockUI::textMesh); }

void ClockUI::Show() {
    Utilityx::SetVisibility(transform(), true);
    visible = true;
}

void ClockUI::Hide() {
    Utilityx::SetVisibility(transform(), false);
    visible = false;
}

size_t ClockUI::Format(float clock, char* out, size_t size) {
    // Infinity and NaN also become 0, since converting them to an integer is undefined.
    if (!std::isfinite(clock) || clock < 0.0f) clock = 0.0f;  // never "-0.0s"
    const long long s = static_cast<long long>(clock);  // toward zero
    int n;
    if (s >= 60) {
        // Minutes go first, then seconds padded to two digits: 125 gives "2" and ":05".
        const size_t m = NumberText::N0(static_cast<double>(s / 60), out, size);
        n = static_cast<int>(m) + std::snprintf(out + m, size - m, ":%02lld", s % 60);
    } else if (clock >= 10.0f) {
        n = std::snprintf(out, size, "%llds", s);
    } else {
        n = std::snprintf(out, size, "%.1fs", static_cast<double>(clock));
    }
    // snprintf returns the length it wanted, not what fitted, so it is capped at size - 1. The
    // size must be at least 1.
    return n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
}

void ClockUI::LateUpdate() {
    if (!visible || !textMesh) return;
    CourtManager* court = CourtManager::i();
    if (!court) return;
    char text[32];
    const size_t n = Format(court->GameClock(), text, sizeof text);
    NumberText::SetIfChanged(textMesh.get(), std::string_view(text, n));
}

}  // namespace cs
