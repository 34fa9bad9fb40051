/*
 * Animates the size and opacity values of a word in game time. Flash stores the text and starts
 * the routine, which updates both fields each frame and finally destroys the whole object, not
 * just this component.
 */
#include "ui/FlashingWord.h"

#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(FlashingWord)

FlashingWord::FlashingWord()
    : rect(0.0f, 40.0f, static_cast<float>(Screen::width), 0.8f * static_cast<float>(Screen::height)) {}

void FlashingWord::Flash(const std::string& tword, float maxSize, float minSize, float length) {
    word = tword;
    StartRoutine(FlashHelper(maxSize, minSize, length));
}

Routine FlashingWord::FlashHelper(float maxSize, float minSize, float length) {
    for (float elapsed = 0.0f; elapsed < length; elapsed += OneShotTween::GameStep()) {
        // From size 3 to 1, halfway through gives 2 with opacity 0.5. A zero length skips the loop
        // and goes straight to the destroy.
        wordScale = Mathf::LerpUnclamped(maxSize, minSize, elapsed / length);
        wordColor = Mathf::LerpUnclamped(1.0f, 0.0f, elapsed / length);
        co_await NextFrame{};
    }
    Destroy(gameObject());
}

}  // namespace cs
