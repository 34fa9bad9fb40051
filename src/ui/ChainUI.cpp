#include "ui/ChainUI.h"

#include <string>

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "presentation/AudioManager.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(ChainUI)

void ChainUI::Describe(Fields<ChainUI>& f) {
    f.Add("textMesh", &ChainUI::textMesh).Add("particles", &ChainUI::particles).Add("burnClip", &ChainUI::burnClip);
}

void ChainUI::Awake() {
    if (particles) particles->Stop();
}

void ChainUI::SetShown(bool on) {
    Utilityx::SetVisibility(transform(), on);
    visible = on;
}

void ChainUI::Show(Player*, int shots) {
    if (visible) return;
    if (textMesh) textMesh->SetText(std::to_string(shots) + " SHOTS IN A ROW!");
    Utilityx::SetColor(transform(), Color::white());
    SetShown(true);
    if (particles) particles->Play();
    if (AudioManager* audio = AudioManager::i())
        audio->PlayClipAtPosition(burnClip, transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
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
    co_await WaitForSeconds(1.2f);
    SetShown(false);
}

}  // namespace cs
