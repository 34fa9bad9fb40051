#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Pulses its own renderer's colour without end: a wait, then start to middle and middle to end
/// colour, each over half of fadeTime, all in game time.
class FadeInAndOut : public Behaviour {
    CS_COMPONENT(FadeInAndOut, Behaviour)
public:
    static void Describe(Fields<FadeInAndOut>& f);

    float delay = 1.0f;
    float fadeTime = 1.0f;
    Color fadeStartColor{0, 0, 0, 0};
    Color fadeMiddleColor{0, 0, 0, 0};
    Color fadeEndColor{0, 0, 0, 0};

    void OnEnable() override;
    void Start() override;

private:
    Routine FadeHelper();
    Routine FadeBetween(Color from, Color to);
    bool started_ = false;
};

}  // namespace cs
