/*
 * Turns a press on the label into a keyboard session and copies the typing onto the label while it
 * lasts. InputHelper polls for presses and tests each against the object's collider; a hit goes
 * through InputUp to KeyboardHelper, which follows the keyboard until it closes. The flag
 * inputtingText keeps a second press from starting a second session. A press needs both the
 * polling and the collider, so showing, hiding and SetEditable switch the two together.
 */
#include "ui/UIEditableText.h"

#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace cs {

CS_REGISTER_COMPONENT(UIEditableText)

namespace {
constexpr int kMaxLength = 15;  // characters
}

void UIEditableText::Describe(Fields<UIEditableText>& f) {
    f.Add("target", &UIEditableText::target).Add("messageName", &UIEditableText::messageName);
}

void UIEditableText::Awake() {
    if (GameObject* cam = GameObject::FindWithTag("UICamera")) raycastCamera = cam->GetComponent<Camera>();
    textMesh = GetComponent<TextMesh>();
}

void UIEditableText::SetCollider(bool on) {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

void UIEditableText::SetEditable(bool on) {
    editable = on;
    if (on) {
        StartRoutine("InputHelper", InputHelper());
    } else {
        // Ends an open keyboard session too, before it can clear its own flag; left set, the flag
        // would make InputUp ignore later presses.
        StopAllRoutines();
        inputtingText = false;
    }
    SetCollider(on);
}

void UIEditableText::Show() {
    StopRoutine("InputHelper");
    StartRoutine("InputHelper", InputHelper());
    Utilityx::SetVisibility(transform(), true);
    SetCollider(true);
}

void UIEditableText::Hide() {
    // Only the polling stops: a keyboard session already open runs on and can still hand over its
    // text.
    StopRoutine("InputHelper");
    Utilityx::SetVisibility(transform(), false);
    SetCollider(false);
}

void UIEditableText::InputUp(bool) {
    if (!inputtingText) StartRoutine("KeyboardHelper", KeyboardHelper());
}

Routine UIEditableText::InputHelper() {
    co_await WaitForSeconds(0.3f);
    for (;;) {
        const Camera* cam = raycastCamera.get();
        // A press is judged once, when it is first seen; the wait for release below keeps a held
        // finger from counting again.
        if (Inputx::InputDown() && editable && cam) {
            const Vector3 at = Inputx::InputPosition(0);
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(at), hit, Mathf::Infinity, 1 << gameObject()->layer()) &&
                hit.collider && hit.collider->gameObject() == gameObject())
                InputUp(false);
            while (Inputx::InputDown()) co_await NextFrame{};
        }
        co_await NextFrame{};
    }
}

std::string UIEditableText::ShowTyped() {
    // Whole characters: a cut inside a letter's bytes would store a broken name.
    std::string typed = Utilityx::Truncate(TextKeyboard::text(), kMaxLength);
    if (TextMesh* label = textMesh.get(); label && label->text() != typed) label->SetText(typed);
    return typed;
}

Routine UIEditableText::KeyboardHelper() {
    // The label may show a shortened text: closed untouched, the keyboard hands nothing on, so the
    // target keeps its whole text.
    const std::string opened = textMesh ? textMesh->text() : std::string{};
    TextKeyboard::Open(opened);
    inputtingText = true;
    for (;;) {
        co_await WaitForSeconds(0.05f);
        // Read before the check for closing, so the last letters typed still reach the label and
        // the target.
        const std::string typed = ShowTyped();
        if (TextKeyboard::active()) continue;
        if (GameObject* t = target.get(); t && typed != opened) ::cs::SendMessage(t, messageName, MessageArg(typed));
        inputtingText = false;
        co_return;
    }
}

}  // namespace cs
