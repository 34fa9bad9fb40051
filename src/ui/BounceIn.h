#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Drops in with overshoot, in real time, from startOffset beside its captured local position back to it.
class BounceIn : public OneShotTween {
    CS_COMPONENT(BounceIn, OneShotTween)
public:
    static void Describe(Fields<BounceIn>& f);

    Vector3 startOffset{0, 1, 0};
    /// The local position captured when enabled.
    Vector3 startPosition;

    static BounceIn* BounceInTransform(Transform* trans, float l, const Vector3& off);

    void InheritRest(const BounceIn& previous) { startPosition = previous.startPosition; }

protected:
    void Capture() override { startPosition = transform()->localPosition(); }
    void Apply(float t) override {
        transform()->SetLocalPosition(Vector3x::Berp(startPosition + startOffset, startPosition, t));
    }
    void Removal() override { transform()->SetLocalPosition(startPosition); }
};

}  // namespace cs
