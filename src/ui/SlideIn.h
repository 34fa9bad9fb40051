#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Slides in linearly, in real time, from startOffset beside its captured local position back to it.
class SlideIn : public OneShotTween {
    CS_COMPONENT(SlideIn, OneShotTween)
public:
    static void Describe(Fields<SlideIn>& f);

    Vector3 startOffset{0, 1, 0};
    /// The local position captured when enabled.
    Vector3 startPosition;

    static SlideIn* SlideInTransform(Transform* trans, float l, const Vector3& off);
    static void SlideInChildren(Transform* trans, float length, const Vector3& startOffset, float offset);

    void InheritRest(const SlideIn& previous) { startPosition = previous.startPosition; }

protected:
    void Capture() override { startPosition = transform()->localPosition(); }
    void Apply(float t) override {
        transform()->SetLocalPosition(Vector3::Lerp(startPosition + startOffset, startPosition, t));
    }
    void Removal() override { transform()->SetLocalPosition(startPosition); }
};

}  // namespace cs
