#pragma once
// The title's settings: music, miss hints and the floating joystick switches, the tutorial button
// and the done button (the back key acts as done).
#include <memory>
#include <vector>

#include "ui/UIScreen.h"

namespace cs {

class Texture2D;

class SettingsScreen : public UIScreen {
    CS_COMPONENT(SettingsScreen, UIScreen)
public:
    static void Describe(Fields<SettingsScreen>& f);
    static void Messages(MessageMap<SettingsScreen>& m);

    /// 0 = on, 1 = off.
    std::vector<std::shared_ptr<Texture2D>> toggleTex;
    /// 0 = music, 1 = miss hints, 2 = floating joystick.
    std::vector<Ref<Renderer>> toggles;
    /// Made again as "Controller Camera" when the screen closes.
    Ref<GameObject> controllerCameraPrefab;

    void Show() override;
    void Update() override;

    void DonePressed();
    void MusicPressed();
    void MissHintsPressed();
    void FloatJoystickPressed();
    void PlayTutorialPressed();

private:
    void UpdateToggles();
    void SetToggle(size_t index, bool on);
};

}  // namespace cs
