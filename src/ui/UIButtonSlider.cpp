/*
 * Each "ShowButton" starts a routine that turns the button's input off, moves the object a step
 * per frame from the offset position to where it stood, and turns input on again.
 */
#include "ui/UIButtonSlider.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(UIButtonSlider)

void UIButtonSlider::Describe(Fields<UIButtonSlider>& f) {
    f.Add("offset", &UIButtonSlider::offset).Add("length", &UIButtonSlider::length);
}

void UIButtonSlider::Messages(MessageMap<UIButtonSlider>& m) { m.On<&UIButtonSlider::ShowButton>("ShowButton"); }

void UIButtonSlider::ShowButton() { StartRoutine(SlideHelper()); }

Routine UIButtonSlider::SlideHelper() {
    Ref<UIButton> button = GetComponent<UIButton>();
    if (button) button->AcceptsInput(false);
    const Vector3 end = transform()->position();
    const Vector3 start = end + offset;
    const double began = Time::realtimeSinceStartup;
    // A length of zero or less skips the loop, so the division below never sees zero.
    for (float elapsed = 0.0f; elapsed < length;
         elapsed = static_cast<float>(Time::realtimeSinceStartup - began)) {
        transform()->SetPosition(Vector3x::Berp(start, end, elapsed / length));
        co_await NextFrame{};
    }
    // The last step in the loop falls short of the full fraction, so the exact end is set here.
    transform()->SetPosition(end);
    if (button) button->AcceptsInput(true);
}

}  // namespace cs
