#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Pop in: the local scale grows from startScale times its captured value back to it, with overshoot.
class BerpIn : public OneShotTween {
    CS_COMPONENT(BerpIn, OneShotTween)
public:
    static void Describe(Fields<BerpIn>& f);

    float startScale = 0.01f;
    bool scaleX = true;
    bool scaleY = true;
    bool scaleZ = true;
    /// The local scale captured when enabled.
    Vector3 startScaleVec;

    static BerpIn* BerpInTransform(Transform* trans, float l, float s);
    static void BerpInChildren(Transform* trans, float length, float startScale, float offset);
    static void ReverseBerpInChildren(Transform* trans, float length, float startScale, float offset);

    void InheritRest(const BerpIn& previous) { startScaleVec = previous.startScaleVec; }

protected:
    void Capture() override { startScaleVec = transform()->localScale(); }
    void Begin() override { from_ = startScaleVec * startScale; }
    void Apply(float t) override;
    void Removal() override { transform()->SetLocalScale(startScaleVec); }

private:
    Vector3 from_;
};

}  // namespace cs
