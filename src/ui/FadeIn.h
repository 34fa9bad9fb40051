#pragma once
#include <vector>

#include "ui/OneShotTween.h"

namespace cs {

/// Fades every renderer of its subtree linearly from startColor to baseColor in real time, switching
/// its own renderer on first; it has no removal step.
class FadeIn : public OneShotTween {
    CS_COMPONENT(FadeIn, OneShotTween)
public:
    static void Describe(Fields<FadeIn>& f);

    Color startColor{0, 0, 0, 0};
    Color baseColor{0, 0, 0, 0};

    /// From transparent white to opaque white.
    static FadeIn* FadeInTransform(Transform* trans, float l);
    static FadeIn* FadeInTransform(Transform* trans, float l, const Color& startCol, const Color& baseCol);
    /// Each direct child that has a renderer, from transparent white to opaque white.
    static void FadeInChildren(Transform* trans, float length, float offset);

protected:
    void Capture() override;
    void Begin() override;
    void Apply(float t) override;
    void Finish() override;

private:
    void SetSubtreeColor(const Color& c);
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace cs
