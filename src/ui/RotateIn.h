#pragma once
#include "ui/OneShotTween.h"

namespace cs {

/// Turns in, in real time, from its captured local rotation turned by startOffset (degrees about its
/// own z, x and y axes) back to that rotation.
class RotateIn : public OneShotTween {
    CS_COMPONENT(RotateIn, OneShotTween)
public:
    static void Describe(Fields<RotateIn>& f);

    Vector3 startOffset{0, 0, 90};
    /// The local rotation captured when enabled.
    Quaternion startRotation;

    static RotateIn* RotateInTransform(Transform* trans, float l, const Vector3& so);
    static void RotateInChildren(Transform* trans, float length, const Vector3& startOffset, float offset);

    void InheritRest(const RotateIn& previous) { startRotation = previous.startRotation; }

protected:
    void Capture() override { startRotation = transform()->localRotation(); }
    void Begin() override { from_ = startRotation * Quaternion::Euler(startOffset); }
    void Apply(float t) override { transform()->SetLocalRotation(Quaternion::Slerp(from_, startRotation, t)); }
    void Removal() override { transform()->SetLocalRotation(startRotation); }

private:
    Quaternion from_;
};

}  // namespace cs
