/*
 * Answers the "ButtonUp" message by adding a short Stretcher to the object.
 */
#include "ui/StretchOnClick.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "ui/Stretcher.h"

namespace cs {

CS_REGISTER_COMPONENT(StretchOnClick)

void StretchOnClick::Messages(MessageMap<StretchOnClick>& m) { m.On<&StretchOnClick::ButtonUp>("ButtonUp"); }

void StretchOnClick::ButtonUp(bool) {
    // A Stretcher removes itself when done, so one found here is still at work; a second would
    // capture the stretched scale as its resting one.
    if (GetComponent<Stretcher>()) return;
    Stretcher* s = gameObject()->AddComponent<Stretcher>();
    s->startWidth = 1.15f;
    s->length = 0.25f;
}

}  // namespace cs
