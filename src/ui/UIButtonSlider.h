#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Beside a button: on every "ShowButton" the object slides in from offset to where it stands, in
/// real time, while its button ignores input.
class UIButtonSlider : public Behaviour {
    CS_COMPONENT(UIButtonSlider, Behaviour)
public:
    static void Describe(Fields<UIButtonSlider>& f);
    static void Messages(MessageMap<UIButtonSlider>& m);

    /// World offset the slide starts from.
    Vector3 offset;
    float length = 1.0f;

    void ShowButton();

private:
    Routine SlideHelper();
};

}  // namespace cs
