/*
 * Shifts the object by a step scaled to frame time, about 0.005 units in a 1/60 s frame.
 */
#include "ui/MenuScroller.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(MenuScroller)

void MenuScroller::Update() { transform()->Translate({-0.3f * Time::deltaTime, 0, 0}, Space::World); }

}  // namespace cs
