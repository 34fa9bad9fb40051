#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Shrinks (or grows) the local scale linearly to endScale times its captured value, in game time;
/// the captured scale comes back at the end.
class ScaleOut : public OneShotTween {
    CS_COMPONENT(ScaleOut, OneShotTween)
public:
    static void Describe(Fields<ScaleOut>& f);

    float endScale = 0.0f;
    bool scaleX = true;
    bool scaleY = true;
    bool scaleZ = true;
    /// The local scale captured when enabled.
    Vector3 startScaleVec;

    static ScaleOut* ScaleOutTransform(Transform* trans, float l, float endScale);
    static void ScaleOutChildren(Transform* trans, float length, float endScale, float offset);
    static void ReverseScaleOutChildren(Transform* trans, float length, float endScale, float offset);

    void InheritRest(const ScaleOut& previous) { startScaleVec = previous.startScaleVec; }

protected:
    bool UsesGameClock() const override { return true; }
    void Capture() override { startScaleVec = transform()->localScale(); }
    void Apply(float t) override;
    void Removal() override { transform()->SetLocalScale(startScaleVec); }
};

}  // namespace cs
