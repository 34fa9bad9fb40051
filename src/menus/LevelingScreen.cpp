/*
 * Keeps two sets of values: the saved level and progress, and the ones the bar and label show.
 * Earn changes and saves the first set at once and notes the fill and level-ups still to be seen.
 * ShowEarned takes those notes and starts ShowHelper, which opens the screen, lets Animate move
 * the shown values up to the saved ones, waits for Continue and, after a level-up, opens the
 * reward window. Closing the game in the middle of the animation therefore loses no progress.
 */
#include "menus/LevelingScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/CloudPrefs.h"
#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/RewardScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Math.h"
#include "platform/prefs/PlayerPrefs.h"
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
// Progress is stored as a whole percentage, 0 to 100, while the code works with a fraction: a
// stored 37 is a fill of 0.37.
constexpr const char* kProgressKey = "LevelProgress";
/// The fill at which the bar counts as full.
constexpr float kFullBar = 0.98f;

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
    // Both saved values are forced into range, so a stored level above the cap or a progress
    // beyond 100 cannot reach the bar. The shown values start out equal to them.
    currentLevel = std::clamp(CloudPrefs::GetIntX(kLevelKey, 1), 1, levelCap);
    currentSize = std::clamp(CloudPrefs::GetIntX(kProgressKey, 0), 0, 100) / 100.0f;
    shownLevel_ = currentLevel;
    shownSize_ = currentSize;
    // Kept before any level-up writes over the header, so the next showing can put it back.
    if (TextMesh* header = headerText.get()) plainHeader_ = header->text();
}

void LevelingScreen::Start() { Hide(); }

void LevelingScreen::SetRenderers(bool on) { Utilityx::SetVisibility(transform(), on); }

void LevelingScreen::Hide() {
    SetRenderers(false);
    visible = false;
}

void LevelingScreen::DrawBar(float fill) {
    // The offset falls as the fill rises: with the default range an empty bar sits at 0.49, a
    // half-full one at 0.245 and a full one at 0.
    const float offset = headerBarRange.Lerp(fill);
    SetBarOffset(headerBar.get(), offset);
    SetBarOffset(headerBarBlurred.get(), offset);
}

AudioSource* LevelingScreen::FillSound() const { return GetComponent<AudioSource>(); }

// A full bar (0.98 and up) is a level: the fill's level-ups are counted here as the bar will
// show them, so what is saved is what the player sees the bar come to.
void LevelingScreen::Earn(float levelAmount) {
    levelAmount = std::clamp(levelAmount, 0.0f, 1.0f);
    const int levelBefore = currentLevel;
    currentSize += levelAmount;
    // A progress of 0.9 plus 0.3 gives 1.2, so one level-up and 0.2 left over. It is a loop
    // because a start of 1.0 plus 1.0 brings two. A sum of 0.99 leaves -0.01, which the clamp
    // below saves as 0.
    while (currentSize >= kFullBar) {
        currentSize -= 1.0f;
        // At the cap the level stays put, but the level-up is still counted, so its celebration
        // and the reward window still come.
        currentLevel = std::min(currentLevel + 1, levelCap);
        ++levelUpsToShow_;
    }
    fillToShow_ += levelAmount;
    earned_ = true;
    PlayerPrefs::Batch whole;
    if (currentLevel != levelBefore) CloudPrefs::SetIntX(kLevelKey, currentLevel);
    // The cast drops the fraction of a percent: 0.456 is saved as 45.
    CloudPrefs::SetIntX(kProgressKey, std::clamp(static_cast<int>(currentSize * 100.0f), 0, 100));
}

RoutineHandle LevelingScreen::ShowEarned() {
    // Taking the amounts and zeroing them together keeps a later showing from playing the same
    // fill again; the routine works on its own copies.
    const float fill = std::exchange(fillToShow_, 0.0f);
    const int levelUps = std::exchange(levelUpsToShow_, 0);
    earned_ = false;
    DrawBar(shownSize_);
    return StartRoutine("ShowHelper", ShowHelper(fill, levelUps));
}

RoutineHandle LevelingScreen::Show(float levelAmount) {
    Earn(levelAmount);
    return ShowEarned();
}

void LevelingScreen::ContinuePressed() {
    // This flag is what ShowHelper waits for; the button is hidden so that one press is enough.
    continuePressed = true;
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (UIButton* button = continueButton.get()) button->Hide(true);
}

// The screen is part of the interface: its waits and the fill run on real time, so the pause of
// the end of a game does not stretch them. Everything it shows was saved before it began.
Routine LevelingScreen::ShowHelper(float fill, int levelUps) {
    // Uses the shown level, not the saved one, which Earn has already raised; LevelUpHelper moves
    // the label on as the bar passes the top.
    SetLabel(levelText.get(), "LEVEL " + std::to_string(shownLevel_), false);
    if (TextMesh* header = headerText.get()) header->SetText(plainHeader_);
    co_await WaitForSecondsRealtime(0.4f);

    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    didLevelUp = false;
    visible = true;
    SetRenderers(true);
    SlideIn::SlideInTransform(transform(), 0.28f, {0.0f, 0.1f, 0.0f});
    // Continue stays away until the bar has finished, so the player cannot close the screen
    // halfway through the fill.
    if (UIButton* button = continueButton.get()) button->Hide(true);
    co_await WaitForSecondsRealtime(0.8f);

    if (AudioSource* sound = FillSound()) sound->Stop();
    co_await StartRoutine("Animate", Animate(fill, levelUps));
    co_await WaitForSecondsRealtime(0.4f);

    // Still true from an earlier showing, the flag would end the wait below at once if it were not
    // cleared here.
    continuePressed = false;
    if (UIButton* button = continueButton.get()) button->Show();
    co_await WaitUntil([this] { return continuePressed; });
    Hide();

    // Animate sets this flag. However many levels were gained, the reward window opens once, with
    // the coin display up around it.
    if (!didLevelUp) co_return;
    CoinUI* coins = ::cs::FindObjectOfType<CoinUI>();
    if (coins) coins->Show();
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) co_await reward->Show();
    if (coins) coins->Hide();
}

// The bar fills at a tenth of a level a second; each level-up the fill earned pops as the bar
// passes the top. It ends on the saved progress.
Routine LevelingScreen::Animate(float fill, int levelUps) {
    AudioSource* sound = FillSound();
    if (sound) sound->Play();
    for (float left = fill; left > 0.0f;) {
        // A tenth per second means a fill of 0.25 takes about 2.5 seconds. The last step is cut to
        // what is left, so the loop adds no more than the fill.
        const float step = std::min(left, 0.1f * Utilityx::DeltaTime());
        left -= step;
        shownSize_ += step;
        // The count from Earn decides how many level-ups there are; the bar's position only
        // decides when each one is shown.
        if (levelUps > 0 && shownSize_ >= kFullBar) {
            --levelUps;
            didLevelUp = true;
            // Not awaited, so the bar goes on filling from the bottom while the celebration plays.
            StartRoutine("LevelUpHelper", LevelUpHelper());
            shownSize_ -= 1.0f;
        }
        // The pitch climbs with the bar, from 0.5 when empty to 1.0 when full, and drops back at a
        // level-up.
        if (sound) sound->pitch = shownSize_ * 0.5f + 0.5f;
        DrawBar(shownSize_);
        co_await NextFrame();
    }
    for (; levelUps > 0; --levelUps) {  // a level-up the bar's own steps fell short of by a rounding
        didLevelUp = true;
        StartRoutine("LevelUpHelper", LevelUpHelper());
    }
    // Many small steps add up to slightly more or less than the one addition in Earn, so the bar
    // is set to the exact saved progress at the end.
    shownSize_ = currentSize;
    DrawBar(shownSize_);
    if (sound) sound->Stop();
}

Routine LevelingScreen::LevelUpHelper() {
    for (const Ref<ParticleSystem>& particles : completedParticles)
        if (ParticleSystem* p = particles.get()) p->Play();
    SetLabel(headerText.get(), "LEVEL COMPLETE!", true);
    challengeCompleted.Play();
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayIntense();
    co_await WaitForSecondsRealtime(0.2f);

    // Capped as in Earn, so the label never names a level above the one that was saved.
    shownLevel_ = std::min(shownLevel_ + 1, levelCap);
    SetLabel(levelText.get(), "LEVEL " + std::to_string(shownLevel_), true);
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    // The values carry their own names as a prefix, such as "Level5"; with no currency manager the
    // coins are reported as "Coins0".
    const AnalyticsParameters parameters{{"Level", "Level" + std::to_string(shownLevel_)},
                                         {"Coins", "Coins" + std::to_string(coins ? coins->Amount() : 0)}};
    Analytics& analytics = Services::Get().analytics();
    analytics.LogEvent("Level Up", parameters);
    analytics.CustomEvent("Level Up", parameters);
}

}  // namespace cs
