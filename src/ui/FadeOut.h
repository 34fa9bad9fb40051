#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Fades its own renderer to transparent in real time; at the end the renderer is off and its colour
/// is back at the captured value.
class FadeOut : public OneShotTween {
    CS_COMPONENT(FadeOut, OneShotTween)
public:
    /// The colour captured when enabled.
    Color startColor = Color::white();

    static FadeOut* FadeOutTransform(Transform* trans, float l);
    static void FadeOutChildren(Transform* trans, float length, float offset);

    void InheritRest(const FadeOut& previous) { startColor = previous.startColor; }

protected:
    void Capture() override;
    void Apply(float t) override;
    void Removal() override;
};

}  // namespace cs
