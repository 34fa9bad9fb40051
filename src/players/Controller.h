#pragma once
// The touch controls that drive the local human player: the joystick and the left and right buttons,
// re-labelled every frame for attack and defence, and the timing of a human jump shot's release.
#include <memory>
#include <string>

#include "foundation/DebugSettings.h"
#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace cs {

class Joystick;
class Player;
class UIControllerButton;

class Controller : public SingletonScript<Controller> {
    CS_COMPONENT(Controller, SingletonScript<Controller>)
public:
    static void Describe(Fields<Controller>& f);
    static void Messages(MessageMap<Controller>& m);

    DebugSettings debugSettings;
    std::shared_ptr<Texture2D> shootTexture, dunkTexture, blockTexture, passTexture, stealTexture, tauntTexture;
    Ref<Joystick> joystick;
    Ref<UIControllerButton> leftButton, rightButton;
    bool canSteal = false;
    bool canBlock = false;
    bool canTaunt = false;
    Rangef rightButtonScaleRange;
    Ref<Player> mainPlayer;
    Vector3 startPos;
    std::string lastShotSaying;
    bool visible = false;
    bool acceptsInput = true;
    /// How far below its resting place the hidden controller sits.
    float yOffset = 1.12f;
    bool shooting = false;
    float shotBarTargetTime = 0.0f;
    float shotBarSpeed = 1.0f;
    std::shared_ptr<Material> leftButtonMat, rightButtonMat;
    float timeBetweenHitAndRelease = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    Player* MainPlayer() const;
    void SetMainPlayer(Player* p);
    const std::string& LastShotSaying() const { return lastShotSaying; }
    void SetLastShotSaying(std::string s) { lastShotSaying = std::move(s); }
    bool Visible() const { return visible; }
    bool AcceptsInput() const { return acceptsInput; }
    void SetAcceptsInput(bool on) { acceptsInput = on; }

    void Show(bool immediately);
    void Hide(bool immediately);
    void ShowJoystick();
    void ShowRightButton();
    bool ShouldShowLeftButton() const { return true; }

    // Button messages.
    void OnPlayerPass();
    void OnPlayerShootJump();
    void OnPlayerShootRelease();
    void OnPlayerDunk();

private:
    Routine ShowHelper();
    Routine HideHelper();
    void ShowParts();
    void HideParts();
    void SetHeight(float y);
    void UpdateAttack(Player* p);
    void UpdateDefence(Player* p);
    /// Half-width of the make window for the player's spot and shooting abilities.
    static float MakeWindowFor(Player* p);
    void SetFace(UIControllerButton* b, const std::shared_ptr<Material>& mat, const std::shared_ptr<Texture2D>& tex);
};

}  // namespace cs
