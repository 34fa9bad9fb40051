/*
 * Shows the current mission in three forms that share the same labels and icons: full, compact
 * during a challenge game, and completed. Each form sets the visibility of the groups and has
 * FillMission write the mission manager's state into the labels. The completed form is the full
 * one with another header and a routine that waits for Done. The button reports through
 * continuePressed, and on the title it also starts a Hotspots game.
 */
#include "menus/MissionsScreen.h"

#include <string>

#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "modes/MissionManager.h"
#include "platform/content/Register.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FadeColor.h"
#include "ui/FadeOut.h"
#include "ui/SlideIn.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionsScreen)

namespace {

// FillMission reads the mission without checking it, so callers must ask this first.
bool HasCurrentMission(const MissionManager* missions) { return missions && missions->currentMission; }

void FillMission(MissionsScreen& screen, const MissionManager& missions, bool showPointsLeft) {
    if (TextMesh* level = screen.levelText.get())
        level->SetText("LEVEL " + std::to_string(missions.currentVisibleLevel) + ":");
    std::string description = missions.currentMission->description;
    const int left = missions.GetPointsLeftForCurrentMission();
    // A count of -1 means there is none to show. Otherwise a count of 3 adds " 3 to go." to the
    // description.
    if (showPointsLeft && left != -1) description += " " + std::to_string(left) + " to go.";
    for (const Ref<TextMesh>& copy : screen.descriptionText)
        if (TextMesh* live = copy.get()) live->SetText(description);
    // Sublevels count from 1 and icons from 0. At sublevel 3 this is 2: icons 0 and 1 get the
    // finished texture, icon 2 turns white and later ones keep their own texture, dimmed.
    const int current = missions.currentVisibleSublevel - 1;
    for (size_t k = 0; k < screen.levelIcons.size(); ++k) {
        Material* m = screen.levelIcons[k] ? screen.levelIcons[k]->material() : nullptr;
        if (!m) continue;
        // Colour and texture are reset first, because the same materials still carry the last
        // mission's marks. An icon without a texture of its own keeps the one it has.
        m->SetColor("_Color", screen.dimColor);
        if (k < screen.levelIconTex.size()) m->SetMainTexture(screen.levelIconTex[k]);
        if (static_cast<int>(k) < current) m->SetMainTexture(screen.finishedTex);
        if (static_cast<int>(k) == current) m->SetColor("_Color", Color::white());
    }
}

}  // namespace

void MissionsScreen::Describe(Fields<MissionsScreen>& f) {
    f.Add("fullTransform", &MissionsScreen::fullTransform)
        .Add("compactTransform", &MissionsScreen::compactTransform)
        .Add("levelText", &MissionsScreen::levelText)
        .Add("headerText", &MissionsScreen::headerText)
        .Add("descriptionText", &MissionsScreen::descriptionText)
        .Add("levelIcons", &MissionsScreen::levelIcons)
        .Add("sunburstTransform", &MissionsScreen::sunburstTransform)
        .Add("backgroundTransform", &MissionsScreen::backgroundTransform)
        .Add("allCompletedTransform", &MissionsScreen::allCompletedTransform)
        .Add("completedParticles", &MissionsScreen::completedParticles).Optional()  // nothing plays them
        .Add("backButton", &MissionsScreen::backButton).Optional()  // nothing reads it
        .Add("playNowButton", &MissionsScreen::playNowButton).Optional()  // nothing reads it
        .Add("continueButton", &MissionsScreen::continueButton)
        .Add("unfinishedTex", &MissionsScreen::unfinishedTex).Optional()  // nothing reads it
        .Add("finishedTex", &MissionsScreen::finishedTex)
        .Add("levelIconTex", &MissionsScreen::levelIconTex)
        .Add("fadeOutRange", &MissionsScreen::fadeOutRange)
        .Add("dimColor", &MissionsScreen::dimColor);
}

void MissionsScreen::Messages(MessageMap<MissionsScreen>& m) {
    m.On<&MissionsScreen::DonePressed>("DonePressed");
}

MissionsScreen* MissionsScreen::i() {
    // The scene is searched only while nothing is cached. The result can still be null, after the
    // log line, so callers have to check it.
    if (MissionsScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<MissionsScreen>();
    if (!instance) Log::Error("Error: There needs to be exactly one MissionsScreen in the scene.");
    return instance.get();
}

void MissionsScreen::Awake() { UIScreen::Awake(); }

void MissionsScreen::SetGroup(const Ref<Transform>& group, bool shown) {
    if (Transform* t = group.get()) Utilityx::SetVisibility(t, shown);
}

void MissionsScreen::UpdateUI(bool showPointsLeft) {
    const MissionManager* missions = OptionalSingleton<MissionManager>();
    // Leaving early keeps the text and icons of the last fill on the screen.
    if (!HasCurrentMission(missions)) {
        Log::Info("No current mission, bailing");
        return;
    }
    FillMission(*this, *missions, showPointsLeft);
}

void MissionsScreen::ShowFull() {
    UIScreen::Show();
    // Both the full and the compact form set all five groups, so switching from one to the other
    // leaves nothing of the old form visible.
    SetGroup(compactTransform, false);
    SetGroup(fullTransform, true);
    SetGroup(backgroundTransform, false);
    SlideIn::SlideInTransform(transform(), 0.3f, {0.0f, -0.15f, 0.0f});
    if (TextMesh* header = headerText.get()) header->SetText("NEXT CHALLENGE");
    UpdateUI(false);
    // A game played on the title court has the title's object inactive: it is still the title scene.
    if (UIButton* cont = continueButton.get())
        ::cs::FindObjectOfType<TitleManager>(true) ? cont->Hide(true) : cont->Show();
    SetGroup(sunburstTransform, false);
    SetGroup(allCompletedTransform, false);
    // The backdrop fades from clear to half-opaque white, so what lies behind it can still be
    // seen.
    if (Transform* background = backgroundTransform.get())
        FadeColor::FadeTransform(background, 0.2f, {1, 1, 1, 0}, {1, 1, 1, 0.5f});
}

void MissionsScreen::ShowCompact() {
    const MissionManager* missions = OptionalSingleton<MissionManager>();
    // Checked before the base Show, so without a mission, or outside a challenge game, the screen
    // does not open at all.
    if (!HasCurrentMission(missions) || !MissionManager::IsChallengeGame()) return;
    UIScreen::Show();
    UpdateUI(true);
    SetGroup(compactTransform, true);
    for (const Ref<Transform>& group : {fullTransform, backgroundTransform, sunburstTransform, allCompletedTransform})
        SetGroup(group, false);
    SlideIn::SlideInTransform(transform(), 0.28f, {0.0f, 0.3f, 0.0f});
    if (UIButton* cont = continueButton.get()) cont->Hide(true);
}

// The placement is not used. The handle lets a caller wait until the player has pressed Done and
// the screen has closed.
RoutineHandle MissionsScreen::ShowCompleted(MissionScreenPlacement) {
    return StartRoutine("ShowCompletedHelper", ShowCompletedHelper());
}

Routine MissionsScreen::ShowCompletedHelper() {
    // Cleared before the screen opens; a press left from an earlier showing would otherwise close
    // it at once.
    continuePressed = false;
    ShowFull();
    UpdateUI(false);
    // These changes must follow ShowFull, which writes "NEXT CHALLENGE" and switches the backdrop
    // and sunburst off.
    if (TextMesh* header = headerText.get()) header->SetText("CHALLENGE COMPLETE");
    SetGroup(backgroundTransform, true);
    SetGroup(sunburstTransform, true);
    co_await NextFrame();
    // The manager is updated only after the screen was filled and a frame has passed, so the text
    // above was taken from its state before this call.
    if (MissionManager* missions = OptionalSingleton<MissionManager>()) missions->UpdateUI();
    co_await WaitUntil([this] { return continuePressed; });
    Hide();
}

void MissionsScreen::DonePressed() {
    continuePressed = true;
    // Outside the title the press only releases the waiting routine and plays the sound; on the
    // title it loads the game too.
    if (TitleManager::Exists())
        if (TitleManager* title = TitleManager::i()) title->LoadGameLevel(GameType::Hotspots);
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
}

void MissionsScreen::Hide() { UIScreen::Hide(); }

// Turns a height into a white that fades out: opaque below the range, clear above it. With a range
// of 2 to 4, a y of 3 gives an alpha of 0.5.
Color MissionsScreen::ColorForDist(float y) const {
    if (y > fadeOutRange.max) return {1, 1, 1, 0};
    if (y < fadeOutRange.min) return Color::white();
    return {1, 1, 1, 1.0f - Mathf::InverseLerp(fadeOutRange.min, fadeOutRange.max, y)};
}

// Fades the level label, the sunburst and the contents of the Continue button over 0.7 seconds. It
// does not call Hide, so closing the screen remains a separate step.
void MissionsScreen::HideUp() {
    if (TextMesh* level = levelText.get()) {
        FadeOut::FadeOutTransform(level->transform(), 0.7f);
        for (Transform* child : level->transform()->children()) FadeOut::FadeOutTransform(child, 0.7f);
    }
    if (UIButton* cont = continueButton.get())
        for (Transform* child : cont->transform()->children()) FadeOut::FadeOutTransform(child, 0.7f);
    if (Transform* sunburst = sunburstTransform.get()) FadeOut::FadeOutTransform(sunburst, 0.7f);
}

}  // namespace cs
