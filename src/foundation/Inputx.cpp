/*
 * Answers press questions from either the touches or the pointer button, chosen by touchPath on
 * each call. The index matters only on the touch path, where it is checked before a touch is read.
 */
#include "foundation/Inputx.h"

#include "platform/input/Input.h"

namespace cs {

namespace {
constexpr const char* kPointerButton = "Fire1";

bool TouchExists(int index) { return index >= 0 && index < Input::touchCount(); }
Vector2 PointerPosition() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

bool Inputx::InputDown() { return touchPath ? Input::touchCount() > 0 : Input::GetButton(kPointerButton); }

bool Inputx::InputDownStart(int index) {
    if (!touchPath) return Input::GetButtonDown(kPointerButton);
    return TouchExists(index) && Input::GetTouch(index).phase == TouchPhase::Began;
}

// A missing touch counts as released, so a caller waiting for the end of a press is not left
// hanging when the touch has already gone.
bool Inputx::InputUp(int index) {
    if (!touchPath) return Input::GetButtonUp(kPointerButton);
    if (!TouchExists(index)) return true;
    TouchPhase phase = Input::GetTouch(index).phase;
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

int Inputx::InputDownCount() {
    if (touchPath) return Input::touchCount();
    return Input::GetButton(kPointerButton) ? 1 : 0;
}

int Inputx::InputCount() { return InputDownCount(); }

Vector3 Inputx::InputPosition(int index) {
    if (!touchPath) return Input::mousePosition();
    // A missing touch gives (0, 0, 0), which is also the lower left corner.
    if (!TouchExists(index)) return Vector3::zero();
    Vector2 p = Input::GetTouch(index).position;
    return {p.x, p.y, 0.0f};
}

bool Inputx::InputDownNotInRect(const Rect& rect) {
    // The pointer path tests the position alone. The touch path needs just one touch outside and
    // gives false when there are none.
    if (!touchPath) return !rect.Contains(PointerPosition());
    for (const Touch& t : Input::touches())
        if (!rect.Contains(t.position)) return true;
    return false;
}

}  // namespace cs
