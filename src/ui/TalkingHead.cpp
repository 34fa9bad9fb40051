/*
 * Plays a speech: the head pops in, then the bubble, the message is typed out while the head
 * rocks, and both fade away. TalkHelper times the whole sequence with its waits and starts and
 * stops ShakeHeadHelper by name. Awake has to run first, because it hides both parts and records
 * the rotation that the rocking builds on.
 */
#include "ui/TalkingHead.h"

#include "foundation/Colorx.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "ui/OneShotTween.h"
#include "platform/render/TextMesh.h"
#include "ui/BerpIn.h"
#include "ui/FadeColor.h"
#include "ui/FadeOut.h"

namespace cs {

CS_REGISTER_COMPONENT(TalkingHead)

void TalkingHead::Describe(Fields<TalkingHead>& f) {
    f.Add("headTransform", &TalkingHead::headTransform)
        .Add("bubbleTransform", &TalkingHead::bubbleTransform)
        .Add("text", &TalkingHead::text);
}

void TalkingHead::Awake() {
    if (headTransform) headStartRot = headTransform->localRotation();
    if (headTransform) Utilityx::SetVisibility(headTransform.get(), false);
    if (bubbleTransform) Utilityx::SetVisibility(bubbleTransform.get(), false);
}

RoutineHandle TalkingHead::Talk(const std::string& message) { return StartRoutine(TalkHelper(message)); }

void TalkingHead::SetText(const std::string& s) {
    if (TextMesh* t = text.get()) t->SetText(s);
}

// The message is taken by value because the routine runs on after the caller's string may be gone.
Routine TalkingHead::TalkHelper(std::string message) {
    Transform* head = headTransform.get();
    Transform* bubble = bubbleTransform.get();
    if (!head || !bubble) co_return;
    Utilityx::SetVisibility(head, true);
    BerpIn::BerpInTransform(head, 0.3f, 0.5f);
    FadeColor::FadeChildren(bubble, 0.8f, Colorx::transparentWhite, Color::white(), 0.0f);
    co_await WaitForSeconds(0.5f);

    StartRoutine("ShakeHeadHelper", ShakeHeadHelper());
    Utilityx::SetVisibility(bubble, true);
    BerpIn::BerpInTransform(bubble, 0.3f, 0.5f);
    SetText("");
    co_await WaitForSeconds(0.2f);

    // The count runs from 0 to the size inclusive, so 10 characters take 11 steps, about 0.55 s in
    // all.
    for (int n = 0; n <= static_cast<int>(message.size()); ++n) {
        SetText(Utilityx::Truncate(message, n));
        co_await WaitForSeconds(0.05f);
    }
    StopRoutine("ShakeHeadHelper");
    co_await WaitForSeconds(1.3f);

    SetText("");
    FadeOut::FadeOutChildren(head, 0.3f, 0.0f);
    FadeOut::FadeOutChildren(bubble, 0.3f, 0.0f);
    // This wait matches the fade length, so the parts are not hidden before their fades have had
    // their time.
    co_await WaitForSeconds(0.3f);
    Utilityx::SetVisibility(head, false);
    Utilityx::SetVisibility(bubble, false);
}

Routine TalkingHead::ShakeHeadHelper() {
    // The loop has no end of its own; TalkHelper stops it once the text is complete.
    while (true) {
        for (int way = 0; way < 2; ++way) {
            for (float elapsed = 0.0f; elapsed < 0.1f; elapsed += OneShotTween::GameStep()) {
                const float t = elapsed / 0.1f;
                // The angle goes up to 3 degrees in 0.1 s and back in the next 0.1 s; halfway
                // through either way it is 1.5.
                const float angle = way == 0 ? Mathfx::Lerp(0.0f, 3.0f, t) : Mathfx::Lerp(3.0f, 0.0f, t);
                if (Transform* head = headTransform.get())
                    head->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle) * headStartRot);
                co_await NextFrame{};
            }
        }
    }
}

}  // namespace cs
