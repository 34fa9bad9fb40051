#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Slides a whole screen in from startOffset beside its captured local position, with overshoot, in game
/// time.
class SlideInScreen : public OneShotTween {
    CS_COMPONENT(SlideInScreen, OneShotTween)
public:
    static void Describe(Fields<SlideInScreen>& f);

    Vector3 startOffset{0, 1, 0};
    /// The local position captured when enabled.
    Vector3 startPosition;

    void InheritRest(const SlideInScreen& previous) { startPosition = previous.startPosition; }

protected:
    bool UsesGameClock() const override { return true; }
    void Capture() override { startPosition = transform()->localPosition(); }
    void Apply(float t) override {
        transform()->SetLocalPosition(Vector3x::Berp(startPosition + startOffset, startPosition, t));
    }
    void Removal() override { transform()->SetLocalPosition(startPosition); }
};

}  // namespace cs
