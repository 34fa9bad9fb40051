/*
 * Counts the timer field itself down on each Update, so from 0.5 with frames of 0.2 the third one
 * destroys the object.
 */
#include "foundation/DestroyObj.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(DestroyObj)

void DestroyObj::Describe(Fields<DestroyObj>& f) { f.Add("timer", &DestroyObj::timer); }

void DestroyObj::Update() {
    timer -= Time::deltaTime;
    if (timer <= 0.0f) Destroy(gameObject());
}

}  // namespace cs
