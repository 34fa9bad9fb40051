#pragma once
// The player level (1 to the cap) and the progress toward the next one, and the screen that fills
// the level bar after a single-player game; a full bar raises the level and, once the screen is
// closed, opens the scratch-off reward window.
#include <string>
#include <vector>

#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class AudioSource;
class ParticleSystem;
class TextMesh;
class UIButton;

class LevelingScreen : public SingletonScript<LevelingScreen> {
    CS_COMPONENT(LevelingScreen, SingletonScript<LevelingScreen>)
public:
    static void Describe(Fields<LevelingScreen>& f);
    static void Messages(MessageMap<LevelingScreen>& m);

    Ref<UIButton> continueButton;
    Ref<TextMesh> headerText;
    Ref<TextMesh> levelText;
    Ref<Transform> progressBarTransform;
    /// The level bar and its blurred copy; the horizontal offset of "_AlphaTex" draws the fill.
    Ref<GameObject> headerBar, headerBarBlurred;
    AudioCrumb challengeCompleted;
    std::vector<Ref<ParticleSystem>> completedParticles;
    bool forceLevel20 = false;
    int levelCap = 20;
    /// Maps the fill 0..1 to the texture offset.
    Rangef headerBarRange{0.49f, 0.0f};

    bool visible = false;
    /// Progress toward the next level, 0..1, as saved.
    float currentSize = 0.0f;
    bool didLevelUp = false;
    /// The player level, as saved.
    int currentLevel = 1;
    bool continuePressed = false;

    int CurrentLevel() const { return currentLevel; }
    int LevelCap() const { return levelCap; }
    bool Visible() const { return visible; }

    void Awake() override;
    void Start() override;

    /// Adds levelAmount (0..1) to the progress and saves the level and progress it comes to, at
    /// once; the bar fills by it at the next ShowEarned.
    void Earn(float levelAmount);
    /// A fill earned and not shown yet.
    bool HasFillToShow() const { return earned_; }
    /// Shows the screen and fills the bar by what was earned since the last showing; the handle
    /// ends once the player closed it and, after a level-up, the reward window has closed.
    RoutineHandle ShowEarned();
    /// Earn(levelAmount), then ShowEarned().
    RoutineHandle Show(float levelAmount);
    void Hide();
    void ContinuePressed();

private:
    void DrawBar(float fill);
    void SetRenderers(bool on);
    Routine ShowHelper(float fill, int levelUps);
    Routine Animate(float fill, int levelUps);
    Routine LevelUpHelper();
    AudioSource* FillSound() const;

    /// The header as the scene has it; a level-up's header lasts for its own showing.
    std::string plainHeader_;
    /// What the bar and its label show: the saved values once a showing has filled the bar.
    int shownLevel_ = 1;
    float shownSize_ = 0.0f;
    /// Earned since the last showing: the fill, and the level-ups it brings.
    float fillToShow_ = 0.0f;
    int levelUpsToShow_ = 0;
    bool earned_ = false;
};

}  // namespace cs
