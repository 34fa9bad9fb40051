/*
 * Shows three switches whose state lives in other objects: the music manager, the flying text
 * manager and the controller's joystick. A press handler changes the owner and then calls
 * UpdateToggles, which redraws every switch from its owner, so no copy of a setting is kept here.
 * The back key and the done button share DonePressed, which remakes the controller camera and
 * passes the message on to the title.
 */
#include "menus/SettingsScreen.h"

#include "menus/TitleManager.h"
#include "platform/content/Register.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "presentation/MusicManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FlyingTextManager.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(SettingsScreen)

namespace {
void PlaySettingsSound(UISound sound) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(sound);
}

// Null when there is no controller or it has no joystick, so callers must test the result.
Joystick* TheJoystick() {
    Controller* controller = OptionalSingleton<Controller>();
    return controller ? controller->joystick.get() : nullptr;
}
}  // namespace

void SettingsScreen::Describe(Fields<SettingsScreen>& f) {
    f.Add("toggleTex", &SettingsScreen::toggleTex)
        .Add("toggles", &SettingsScreen::toggles)
        .Add("controllerCameraPrefab", &SettingsScreen::controllerCameraPrefab);
}

void SettingsScreen::Messages(MessageMap<SettingsScreen>& m) {
    m.On<&SettingsScreen::DonePressed>("DonePressed")
        .On<&SettingsScreen::MusicPressed>("MusicPressed")
        .On<&SettingsScreen::MissHintsPressed>("MissHintsPressed")
        .On<&SettingsScreen::FloatJoystickPressed>("FloatJoystickPressed")
        .On<&SettingsScreen::PlayTutorialPressed>("PlayTutorialPressed");
}

// An index without a toggle, or a texture list shorter than two, leaves the picture as it is.
void SettingsScreen::SetToggle(size_t index, bool on) {
    if (index >= toggles.size() || toggleTex.size() < 2) return;
    if (Renderer* r = toggles[index].get())
        if (Material* m = r->material()) m->SetMainTexture(toggleTex[on ? 0 : 1]);
}

// A setting whose owner is absent is drawn as off. The indices here must keep the order of the
// toggles list.
void SettingsScreen::UpdateToggles() {
    MusicManager* music = OptionalSingleton<MusicManager>();
    SetToggle(0, music && music->MusicOn());
    FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>();
    SetToggle(1, texts && texts->ShowMissHints());
    Joystick* joystick = TheJoystick();
    SetToggle(2, joystick && joystick->floatJoystick);
}

void SettingsScreen::Show() {
    UIScreen::Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    UpdateToggles();
}

// The back key closes the screen and is used up here, so the title does not also quit on it.
void SettingsScreen::Update() {
    if (!visible || !Input::GetKeyDown(KeyCode::Escape)) return;
    TitleManager::ConsumeBackKey();
    DonePressed();
}

// Does not call Hide itself; it ends by sending the title's object a message of the same name.
void SettingsScreen::DonePressed() {
    PlaySettingsSound(UISound::MainButton);
    // The old camera is found by name, so the new one must be given the same name for the next
    // closing to find it.
    if (GameObject* old = GameObject::Find("Controller Camera")) Destroy(old);
    if (GameObject* prefab = controllerCameraPrefab.get()) Instantiate(prefab)->SetName("Controller Camera");
    if (TitleManager* title = OptionalSingleton<TitleManager>())
        ::cs::SendMessage(title->gameObject(), "DonePressed", {}, SendMessageOptions::DontRequireReceiver);
}

void SettingsScreen::MusicPressed() {
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->Toggle();
    PlaySettingsSound(UISound::Switch);
    UpdateToggles();
}

void SettingsScreen::MissHintsPressed() {
    PlaySettingsSound(UISound::Switch);
    // The new value is the opposite of what the manager reports now, and UpdateToggles reads it
    // back afterwards.
    if (FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>()) texts->SetMissHints(!texts->ShowMissHints());
    UpdateToggles();
}

void SettingsScreen::FloatJoystickPressed() {
    PlaySettingsSound(UISound::Switch);
    if (Joystick* joystick = TheJoystick()) joystick->SetFloating(!joystick->floatJoystick);
    UpdateToggles();
}

void SettingsScreen::PlayTutorialPressed() {
    PlaySettingsSound(UISound::MainButton);
    // Leaves without going through DonePressed, so the controller camera is not remade on this
    // path.
    UIScreen::Hide("Menus/Settings");
    if (TitleManager* title = OptionalSingleton<TitleManager>()) title->LoadGameLevel(GameType::Tutorial);
}

}  // namespace cs
