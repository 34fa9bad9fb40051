#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Stretches its object's x scale from startWidth times its captured value back to it, with
/// overshoot, in game time, then removes itself. It has no removal step.
class Stretcher : public OneShotTween {
    CS_COMPONENT(Stretcher, OneShotTween)
public:
    static void Describe(Fields<Stretcher>& f);

    Stretcher() { length = 0.6f; }

    float startWidth = 1.25f;
    /// The local scale captured when enabled.
    Vector3 startScale;

protected:
    bool UsesGameClock() const override { return true; }
    void Capture() override { startScale = transform()->localScale(); }
    void Apply(float t) override;
    void Finish() override;
};

}  // namespace cs
