#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Pop out: the local scale goes from its captured value to endScale times it, with overshoot; the
/// captured scale comes back at the end.
class BerpOut : public OneShotTween {
    CS_COMPONENT(BerpOut, OneShotTween)
public:
    static void Describe(Fields<BerpOut>& f);

    float endScale = 0.0f;
    bool scaleX = true;
    bool scaleY = true;
    bool scaleZ = true;
    /// The local scale captured when enabled.
    Vector3 startScaleVec;

    static BerpOut* BerpOutTransform(Transform* trans, float l, float endScale);
    static void BerpOutChildren(Transform* trans, float length, float endScale, float offset);
    static void ReverseBerpOutChildren(Transform* trans, float length, float endScale, float offset);

    void InheritRest(const BerpOut& previous) { startScaleVec = previous.startScaleVec; }

protected:
    void Capture() override { startScaleVec = transform()->localScale(); }
    void Apply(float t) override;
    void Removal() override { transform()->SetLocalScale(startScaleVec); }
};

}  // namespace cs
