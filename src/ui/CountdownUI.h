#pragma once
#include "foundation/SingletonScript.h"
#include "platform/core/WorldStatic.h"
#include "platform/anim/AnimationCurve.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class ParticleSystem;
class TextMesh;

/// The "Get Ready" / "Go!" countdown that opens play; countingDown holds for its first 2 s.
class CountdownUI : public SingletonScript<CountdownUI> {
    CS_COMPONENT(CountdownUI, SingletonScript<CountdownUI>)
public:
    static void Describe(Fields<CountdownUI>& f);

    Ref<TextMesh> text;
    Ref<ParticleSystem> particles;
    Ref<Transform> fireParticlesTransform;
    /// True while a countdown runs (belongs to the class, not an instance; one per world).
    static constexpr WorldStatic<bool> countingDown{};
    AudioCrumb signalCrumb;
    AudioCrumb gameStartCrumb;
    AnimationCurve slideInCurve;
    /// The label's local scale at creation.
    Vector3 startScale;

    void Awake() override;
    void Countdown();

private:
    Routine SlideInHelper(float length, Vector3 offset);
    Routine ShowHelper();
};

}  // namespace cs
