#pragma once
#include "foundation/Rangef.h"
#include "platform/core/Component.h"

namespace cs {

/// Squashes and stretches its object without end: x and y scale ease between the captured scale and
/// a target drawn at each activation, in game time; z stays.
class SquashStretch : public Behaviour {
    CS_COMPONENT(SquashStretch, Behaviour)
public:
    static void Describe(Fields<SquashStretch>& f);

    /// Seconds each way.
    float tweenTime = 0.65f;
    /// Activate at the start step.
    bool autoActivate = true;
    Rangef xScaleRange{0.75f, 1.0f};
    Rangef yScaleRange{1.0f, 1.2f};
    float originalScaleX = 1.0f;
    float originalScaleY = 1.0f;
    float originalScaleZ = 1.0f;
    /// Targets of the current activation.
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    void Start() override;
    /// Enables the component, draws new targets and starts "TweenHelper".
    void Activate();
    /// Stops "TweenHelper" and puts the captured scale back.
    void Stop();

private:
    Routine TweenHelper();
};

}  // namespace cs
