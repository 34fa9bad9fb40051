#include "menus/LevelingScreen.h"

#include <algorithm>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/RewardScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Services.h"
#include "presentation/MusicManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/CoinUI.h"
#include "ui/SlideIn.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(LevelingScreen)

namespace {
constexpr const char* kLevelKey = "CurrentLevel";
constexpr const char* kProgressKey = "LevelProgress";

void SetLabel(TextMesh* label, const std::string& text, bool pop) {
    if (!label) return;
    label->SetText(text);
    if (pop) BerpIn::BerpInTransform(label->transform(), 0.4f, 1.2f);
}

void SetBarOffset(GameObject* bar, float offset) {
    Renderer* r = bar ? bar->GetComponent<Renderer>() : nullptr;
    if (Material* m = r ? r->material() : nullptr) m->SetTextureOffset("_AlphaTex", {offset, 0.0f});
}
}  // namespace

void LevelingScreen::Describe(Fields<LevelingScreen>& f) {
    f.Add("continueButton", &LevelingScreen::continueButton)
        .Add("headerText", &LevelingScreen::headerText)
        .Add("levelText", &LevelingScreen::levelText)
        .Add("progressBarTransform", &LevelingScreen::progressBarTransform).Optional()  // nothing reads it
        .Add("headerBar", &LevelingScreen::headerBar)
        .Add("headerBarBlurred", &LevelingScreen::headerBarBlurred)
        .Add("challengeCompleted", &LevelingScreen::challengeCompleted)
        .Add("completedParticles", &LevelingScreen::completedParticles)
        .Add("forceLevel20", &LevelingScreen::forceLevel20)
        .Add("levelCap", &LevelingScreen::levelCap)
        .Within(1, 1000)
        .Add("headerBarRange", &LevelingScreen::headerBarRange);
}

void LevelingScreen::Messages(MessageMap<LevelingScreen>& m) {
    m.On<&LevelingScreen::ContinuePressed>("ContinuePressed");
}

void LevelingScreen::Awake() {
    currentLevel = std::clamp(CloudPrefs::GetIntX(kLevelKey, 1), 1, levelCap);
    currentSize = std::clamp(CloudPrefs::GetIntX(kProgressKey, 0), 0, 100) / 100.0f;
    if (TextMesh* header = headerText.get()) plainHeader_ = header->text();
}

void LevelingScreen::Start() { Hide(); }

void LevelingScreen::SetRenderers(bool on) { Utilityx::SetVisibility(transform(), on); }

void LevelingScreen::Hide() {
    SetRenderers(false);
    visible = false;
}

void LevelingScreen::DrawBar(float fill) {
    const float offset = headerBarRange.Lerp(fill);
    SetBarOffset(headerBar.get(), offset);
    SetBarOffset(headerBarBlurred.get(), offset);
}

AudioSource* LevelingScreen::FillSound() const { return GetComponent<AudioSource>(); }

RoutineHandle LevelingScreen::Show(float levelAmount) {
    DrawBar(currentSize);
    return StartRoutine("ShowHelper", ShowHelper(levelAmount));
}

void LevelingScreen::ContinuePressed() {
    continuePressed = true;
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (UIButton* button = continueButton.get()) button->Hide(true);
}

// The screen is part of the interface: its waits and the fill run on real time, so the pause of
// the end of a game does not stretch them.
Routine LevelingScreen::ShowHelper(float levelAmount) {
    levelAmount = std::clamp(levelAmount, 0.0f, 1.0f);
    SetLabel(levelText.get(), "LEVEL " + std::to_string(currentLevel), false);
    if (TextMesh* header = headerText.get()) header->SetText(plainHeader_);
    co_await WaitForSecondsRealtime(0.4f);

    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    didLevelUp = false;
    visible = true;
    SetRenderers(true);
    SlideIn::SlideInTransform(transform(), 0.28f, {0.0f, 0.1f, 0.0f});
    if (UIButton* button = continueButton.get()) button->Hide(true);
    co_await WaitForSecondsRealtime(0.8f);

    if (AudioSource* sound = FillSound()) sound->Stop();
    co_await StartRoutine("Animate", Animate(currentSize + levelAmount));
    co_await WaitForSecondsRealtime(0.4f);

    continuePressed = false;
    if (UIButton* button = continueButton.get()) button->Show();
    CloudPrefs::SetIntX(kProgressKey, static_cast<int>(currentSize * 100.0f));
    co_await WaitUntil([this] { return continuePressed; });
    Hide();

    if (!didLevelUp) co_return;
    CoinUI* coins = ::cs::FindObjectOfType<CoinUI>();
    if (coins) coins->Show();
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) co_await reward->Show();
    if (coins) coins->Hide();
}

Routine LevelingScreen::Animate(float target) {
    const float delta = target - currentSize;
    AudioSource* sound = FillSound();
    if (sound) sound->Play();
    float progress = 0.0f;
    while (progress < delta) {
        const float step = 0.1f * Utilityx::DeltaTime();
        progress += step;
        currentSize += step;
        if (currentSize >= 0.98f) {
            didLevelUp = true;
            StartRoutine("LevelUpHelper", LevelUpHelper());
            currentSize -= 1.0f;
        }
        if (sound) sound->pitch = currentSize * 0.5f + 0.5f;
        DrawBar(currentSize);
        co_await NextFrame();
    }
    if (sound) sound->Stop();
}

Routine LevelingScreen::LevelUpHelper() {
    for (const Ref<ParticleSystem>& particles : completedParticles)
        if (ParticleSystem* p = particles.get()) p->Play();
    SetLabel(headerText.get(), "LEVEL COMPLETE!", true);
    challengeCompleted.Play();
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayIntense();
    co_await WaitForSecondsRealtime(0.2f);

    currentLevel = std::min(currentLevel + 1, levelCap);
    SetLabel(levelText.get(), "LEVEL " + std::to_string(currentLevel), true);
    CloudPrefs::SetIntX(kLevelKey, currentLevel);
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    const AnalyticsParameters parameters{{"Level", "Level" + std::to_string(currentLevel)},
                                         {"Coins", "Coins" + std::to_string(coins ? coins->Amount() : 0)}};
    Analytics& analytics = Services::Get().analytics();
    analytics.LogEvent("Level Up", parameters);
    analytics.CustomEvent("Level Up", parameters);
}

}  // namespace cs
