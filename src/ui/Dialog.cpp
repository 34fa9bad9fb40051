/*
 * Shows and hides a modal panel and passes its button presses to bound targets. Callers bind
 * buttons with SetEvent; a press then reaches ButtonPressed, which looks up the button by object
 * name and messages the target. Show and Hide mirror each other: visibility, buttons, colliders,
 * the camera's input blocker and the manager's dialogVisible flag must change together.
 */
#include "ui/Dialog.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"
#include "presentation/GameCamera.h"
#include "ui/DialogManager.h"
#include "ui/RotateIn.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(Dialog)

namespace {
void SetBlocker(bool on) {
    GameCamera* camera = GameCamera::i();
    // Does nothing without a camera or a blocker.
    if (Collider* blocker = camera ? camera->inputBlocker.get() : nullptr) blocker->SetEnabled(on);
}

void SwitchColliders(GameObject* root, bool on) {
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) c->SetEnabled(on);
}
}  // namespace

void Dialog::Describe(Fields<Dialog>& f) {
    f.Add("titleText", &Dialog::titleText)
        .Add("bodyText", &Dialog::bodyText)
        .Add("buttonText", &Dialog::buttonText)
        .Add("dialogTransform", &Dialog::dialogTransform)
        .Add("slideInCurve", &Dialog::slideInCurve);
}

void Dialog::Messages(MessageMap<Dialog>& m) { m.On<&Dialog::ButtonPressed>("ButtonPressed"); }

// Bindings made before this runs are lost.
void Dialog::Awake() { buttonEventsDict.clear(); }

void Dialog::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Hide();  // the back key closes without an answer
}

void Dialog::SetEvent(const std::string& buttonName, GameObject* target, const std::string& messageName) {
    // Overwrites an earlier binding of the same name, so one dialog can serve many questions.
    buttonEventsDict[buttonName] = ButtonEvent{target, messageName};
}

void Dialog::ButtonPressed(UIButton* button) {
    if (!button) return;
    const std::string& name = button->gameObject()->name();
    auto it = buttonEventsDict.find(name);
    // A button nobody bound is logged and otherwise ignored.
    if (it == buttonEventsDict.end()) {
        Log::Error("No event setup for button: " + name);
        return;
    }
    const ButtonEvent event = it->second;  // the handler may rebind this button
    ::cs::SendMessage(event.target.get(), event.messageName, MessageArg(this), SendMessageOptions::RequireReceiver);
}

void Dialog::Show() {
    Utilityx::SetVisibility(transform(), true);
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(false)) b->Show();
    SwitchColliders(gameObject(), true);
    Transform* panel = dialogTransform ? dialogTransform.get() : transform();
    // Must be read before the slide starts, because the slide moves the panel and ends at this
    // position.
    startPosition = panel->localPosition();
    // Turns the dialog to face the other way and tilts it by up to 3 degrees either way, anew for
    // each show.
    transform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, Random::Range(-3.0f, 3.0f)));
    // Two slides at once would both write the panel's position.
    StopRoutine("SlideInHelper");
    StartRoutine("SlideInHelper", SlideInHelper(0.5f, {0.0f, 4.0f, 0.0f}));
    RotateIn::RotateInTransform(panel, 0.4f, {0.0f, 0.0f, 5.0f});
    SetBlocker(true);
    if (DialogManager* manager = DialogManager::i()) manager->dialogVisible = true;
    visible = true;
}

void Dialog::Hide() {
    Utilityx::SetVisibility(transform(), false);
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(false)) b->Hide(true);
    SwitchColliders(gameObject(), false);
    SetBlocker(false);
    DialogManager* manager = DialogManager::i();
    // Goes back under the manager, since DialogManager detaches the dialog when it opens it.
    if (manager) transform()->SetParent(manager->transform());
    if (manager) manager->dialogVisible = false;
    visible = false;
    // Comes last, after the buttons, colliders and flags have been switched on the still active
    // object.
    gameObject()->SetActive(false);
}

Routine Dialog::SlideInHelper(float length, Vector3 offset) {
    Transform* panel = dialogTransform ? dialogTransform.get() : transform();
    const Vector3 rest = startPosition;
    const Vector3 from = rest + offset;
    // With length 0.5 the curve is read at t / 0.5, which stays below 1 inside the loop.
    for (float t = 0.0f; t < length; t += Utilityx::DeltaTime()) {
        panel->SetLocalPosition(Vector3::Lerp(from, rest, slideInCurve.Evaluate(t / length)));
        co_await NextFrame{};
    }
    // The loop ends before the curve reaches 1, so the exact resting place is set here.
    panel->SetLocalPosition(rest);
}

}  // namespace cs
