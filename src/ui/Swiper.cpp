/*
 * Moves a black object across the view in two halves. Awake records the two ends and their
 * midpoint and hides both renderers. SwipeToBlack then runs from the start to the midpoint and
 * SwipeFromBlack from the midpoint to the end, both through SwipeHelper and under the same routine
 * name.
 */
#include "ui/Swiper.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "ui/OneShotTween.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(Swiper)

void Swiper::Describe(Fields<Swiper>& f) {
    f.Add("blackTransform", &Swiper::blackTransform).Add("endTransform", &Swiper::endTransform);
}

void Swiper::Awake() {
    Transform* black = blackTransform.get();
    Transform* end = endTransform.get();
    if (!black || !end) return;  // content error: the wipe then does nothing
    startPosition = black->position();
    endPosition = end->position();
    backgroundRend = black->gameObject()->GetComponent<Renderer>();
    endRend = end->gameObject()->GetComponent<Renderer>();
    if (Renderer* r = backgroundRend.get()) r->SetEnabled(false);
    if (Renderer* r = endRend.get()) r->SetEnabled(false);
    middlePosition = Vector3::Lerp(startPosition, endPosition, 0.5f);
}

RoutineHandle Swiper::SwipeToBlack() {
    if (UIManager* ui = UIManager::i()) ui->PlaySound(UISound::Swipe);
    return StartRoutine("SwipeHelper", SwipeHelper(startPosition, middlePosition));
}

RoutineHandle Swiper::SwipeFromBlack() {
    if (UIManager* ui = UIManager::i()) ui->PlaySound(UISound::SwipeAlt);
    // This half starts from the stored midpoint, not from where the object happens to be, so its
    // path does not depend on the first half.
    return StartRoutine("SwipeHelper", SwipeHelper(middlePosition, endPosition));
}

Routine Swiper::SwipeHelper(Vector3 from, Vector3 to) {
    const float length = 0.5f;
    if (Renderer* r = backgroundRend.get()) r->SetEnabled(true);
    for (float elapsed = 0.0f; elapsed < length; elapsed += OneShotTween::GameStep()) {
        // The reference is fetched anew each frame, since the object may go away between two
        // yields. At 0.125 s the wipe is a quarter of the way.
        if (Transform* black = blackTransform.get()) black->SetPosition(Vector3::Lerp(from, to, elapsed / length));
        co_await NextFrame{};
    }
    // The loop ends before a fraction of 1 is applied, so this puts the object exactly on its
    // goal.
    if (Transform* black = blackTransform.get()) black->SetPosition(to);
    if (Renderer* r = backgroundRend.get()) r->SetEnabled(false);
}

}  // namespace cs
