/*
 * Mirrors the frame's touches into a list, matched by fingerId: a touch that begins adds an entry,
 * a moving one updates it, and an ended or cancelled one takes it out.
 */
#include "players/FingerManager.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(FingerManager)

void FingerManager::Update() {
    for (const Touch& t : Input::touches()) {
        const Vector3 at{t.position.x, t.position.y, 0.0f};
        switch (t.phase) {
        case TouchPhase::Began: fingers.push_back({t.fingerId, at, at, 0.0f}); break;
        case TouchPhase::Moved:
            for (Finger2& f : fingers)
                if (f.fingerId == t.fingerId) {
                    f.position = at;
                    // Time is added only on frames where the finger moves, so resting adds
                    // nothing.
                    f.timer += Time::deltaTime;
                }
            break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            for (size_t i = 0; i < fingers.size();) {
                if (fingers[i].fingerId == t.fingerId) {
                    fingers[i] = fingers.back();  // the last entry moves into the freed place
                    fingers.pop_back();
                } else {
                    // The index advances only when nothing was removed, since a moved-in entry has
                    // yet to be checked.
                    ++i;
                }
            }
            break;
        }
    }
}

}  // namespace cs
