#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Fades its own renderer's colour linearly from startColor to endColor in real time.
class FadeColor : public OneShotTween {
    CS_COMPONENT(FadeColor, OneShotTween)
public:
    static void Describe(Fields<FadeColor>& f);

    Color startColor = Color::white();
    Color endColor = Color::white();
    /// At the end the colour goes back to startColor rather than staying at endColor.
    bool revertColor = false;
    /// At the end the renderer is switched off.
    bool disableRenderer = false;

    static FadeColor* FadeTransform(Transform* trans, float l, const Color& startColor, const Color& endColor);
    static void FadeChildren(Transform* trans, float length, const Color& startColor, const Color& endColor,
                             float offset);

protected:
    void Apply(float t) override;
    void Removal() override;
};

}  // namespace cs
