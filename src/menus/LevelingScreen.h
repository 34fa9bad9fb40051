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
    /// Progress toward the next level, 0..1.
    float currentSize = 0.0f;
    bool didLevelUp = false;
    int currentLevel = 1;
    bool continuePressed = false;

    int CurrentLevel() const { return currentLevel; }
    int LevelCap() const { return levelCap; }
    bool Visible() const { return visible; }

    void Awake() override;
    void Start() override;

    /// Shows the screen and fills the bar by levelAmount (0..1); the handle ends once the player
    /// closed it and, after a level-up, the reward window has closed.
    RoutineHandle Show(float levelAmount);
    void Hide();
    void ContinuePressed();

private:
    void DrawBar(float fill);
    void SetRenderers(bool on);
    Routine ShowHelper(float levelAmount);
    Routine Animate(float target);
    Routine LevelUpHelper();
    AudioSource* FillSound() const;

    /// The header as the scene has it; a level-up's header lasts for its own showing.
    std::string plainHeader_;
};

}  // namespace cs
