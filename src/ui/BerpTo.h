#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Moves the local scale from its captured value to targetScale with overshoot; the target stays.
class BerpTo : public OneShotTween {
    CS_COMPONENT(BerpTo, OneShotTween)
public:
    static void Describe(Fields<BerpTo>& f);

    Vector3 targetScale{0, 0, 0};
    /// The local scale captured when enabled.
    Vector3 startScaleVec;

    static BerpTo* BerpToTransform(Transform* trans, float l, const Vector3& s);
    static void BerpToChildren(Transform* trans, float length, const Vector3& target, float offset);
    static void ReverseBerpToChildren(Transform* trans, float length, const Vector3& target, float offset);

protected:
    void Capture() override { startScaleVec = transform()->localScale(); }
    void Apply(float t) override;
    void Removal() override { transform()->SetLocalScale(targetScale); }
};

}  // namespace cs
