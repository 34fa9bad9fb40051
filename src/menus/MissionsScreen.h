#pragma once
// The missions screen: the next challenge or a completed one in a full layout, or a compact strip in
// a challenge game. The mission bookkeeping makes no mission current, so the screen shows its
// authored content; the racks and the pause test read whether it is up.
#include <memory>
#include <vector>

#include "foundation/Rangef.h"
#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class ParticleSystem;
class TextMesh;
class Texture2D;

/// Where the missions screen lays out (the placement is not used).
enum class MissionScreenPlacement { Top = 0, Center = 1 };

class MissionsScreen : public UIScreen {
    CS_COMPONENT(MissionsScreen, UIScreen)
public:
    static void Describe(Fields<MissionsScreen>& f);
    static void Messages(MessageMap<MissionsScreen>& m);

    Ref<Transform> fullTransform, compactTransform;
    Ref<TextMesh> levelText, headerText;
    /// Every copy of the mission description.
    std::vector<Ref<TextMesh>> descriptionText;
    /// One icon per sub-level of a mission level.
    std::vector<Ref<Renderer>> levelIcons;
    Ref<Transform> sunburstTransform, backgroundTransform, allCompletedTransform;
    std::vector<Ref<ParticleSystem>> completedParticles;
    Ref<UIButton> backButton, playNowButton;
    /// Continue after a completed challenge.
    Ref<UIButton> continueButton;
    std::shared_ptr<Texture2D> unfinishedTex;
    /// Icon of a finished sub-level.
    std::shared_ptr<Texture2D> finishedTex;
    /// The icons' own textures.
    std::vector<std::shared_ptr<Texture2D>> levelIconTex;
    Rangef fadeOutRange{0.45f, 0.85f};
    Color dimColor{0.55f, 0.55f, 0.55f, 1.0f};
    bool continuePressed = false;

    /// An instance is registered (no search).
    static bool Exists() { return static_cast<bool>(instance); }
    /// The enabled one, else the one in the loaded scenes (none logs
    /// "Error: There needs to be exactly one MissionsScreen in the scene.").
    static MissionsScreen* i();

    void Awake() override;
    void OnEnable() override { instance = this; }
    void OnDisable() override {
        if (instance.get() == this) instance = nullptr;
    }

    /// The full layout with the next challenge.
    void ShowFull();
    /// The compact strip of a challenge game with a current mission.
    void ShowCompact();
    /// Shows the completed challenge; the handle ends when continue is pressed and the screen hides.
    RoutineHandle ShowCompleted(MissionScreenPlacement placement);
    void Hide() override;
    /// Fills level, description and icons from the current mission.
    void UpdateUI(bool showPointsLeft);
    /// White, fading out between the range's ends as y rises.
    Color ColorForDist(float y) const;
    void HideUp();
    void DonePressed();

private:
    Routine ShowCompletedHelper();
    static void SetGroup(const Ref<Transform>& group, bool shown);
    static constexpr WorldRef<MissionsScreen> instance{};
};

}  // namespace cs
