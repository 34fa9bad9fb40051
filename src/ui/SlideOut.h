#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Slides out with overshoot, in real time, toward endOffset beside its captured local position; the
/// captured position comes back at the end.
class SlideOut : public OneShotTween {
    CS_COMPONENT(SlideOut, OneShotTween)
public:
    static void Describe(Fields<SlideOut>& f);

    Vector3 endOffset{0, 1, 0};
    /// The local position captured when enabled.
    Vector3 startPosition;

    static SlideOut* SlideOutTransform(Transform* trans, float l, const Vector3& off);
    static void SlideOutChildren(Transform* trans, float length, const Vector3& endOffset, float offset);

    void InheritRest(const SlideOut& previous) { startPosition = previous.startPosition; }

protected:
    void Capture() override { startPosition = transform()->localPosition(); }
    void Apply(float t) override {
        transform()->SetLocalPosition(Vector3x::Berp(startPosition, startPosition + endOffset, t));
    }
    void Removal() override { transform()->SetLocalPosition(startPosition); }
};

}  // namespace cs
