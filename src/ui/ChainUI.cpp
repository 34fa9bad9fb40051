/*
 * Shows a banner with a shot count, plays its flames and sound, and takes it down again by itself.
 * Show starts AutoHideHelper, which calls Hide, which starts HideHelper for the fade. The visible
 * flag stays true until the fade routine ends, so further runs are dropped until then.
 */
#include "ui/ChainUI.h"

#include <charconv>
#include <string>

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "presentation/AudioManager.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(ChainUI)

void ChainUI::Describe(Fields<ChainUI>& f) {
    f.Add("textMesh", &ChainUI::textMesh).Add("particles", &ChainUI::particles).Add("burnClip", &ChainUI::burnClip);
}

namespace {
constexpr size_t kChainTextCharacters = 24;  ///< "999 SHOTS IN A ROW!" and room to spare
}  // namespace

void ChainUI::Awake() {
    if (particles) particles->Stop();
    // Each show colours the banner's renderers and writes its count: their own materials and the
    // text's room are made here, not at a game's first run of shots.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) r->material();
    chainText_.reserve(kChainTextCharacters);
    if (textMesh) textMesh->ReserveCharacters(kChainTextCharacters);
}

void ChainUI::SetShown(bool on) {
    Utilityx::SetVisibility(transform(), on);
    visible = on;
}

void ChainUI::Show(Player*, int shots) {
    // Also drops a run that arrives during the fade-out.
    if (visible) return;
    if (textMesh) {
        char count[16];
        // Sixteen characters hold any 32-bit int, which needs at most 11 with its sign. to_chars
        // adds no terminator, so the length comes from the end pointer.
        const char* end = std::to_chars(count, count + sizeof count, shots).ptr;
        chainText_.assign(count, static_cast<size_t>(end - count)).append(" SHOTS IN A ROW!");
        textMesh->SetText(chainText_);
    }
    // The last fade left the children transparent, so white must be restored before showing.
    Utilityx::SetColor(transform(), Color::white());
    SetShown(true);
    if (particles) particles->Play();
    if (AudioManager* audio = AudioManager::i())
        audio->PlayClipAtPosition(burnClip, transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
    // An immediate Hide leaves these timers running; a leftover one would take the new banner down
    // early.
    StopRoutine("HideHelper");
    StopRoutine("AutoHideHelper");
    StartRoutine("AutoHideHelper", AutoHideHelper());
}

void ChainUI::Hide(bool immediately) {
    if (!immediately) {
        StartRoutine("HideHelper", HideHelper());
        return;
    }
    if (particles) particles->Stop();
    SetShown(false);
}

Routine ChainUI::AutoHideHelper() {
    co_await WaitForSeconds(3.0f);
    Hide(false);
}

Routine ChainUI::HideHelper() {
    if (particles) particles->Stop();
    FadeColor::FadeChildren(transform(), 0.5f, Color::white(), Colorx::transparentWhite, 0.0f);
    // Outlasts the 0.5 s fade, so the renderers go off only once fully transparent.
    co_await WaitForSeconds(1.2f);
    SetShown(false);
}

}  // namespace cs
