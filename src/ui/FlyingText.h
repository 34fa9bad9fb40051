#pragma once
// One pooled flying text: pops in at a basket or on the court, floats up, stays a moment, then flies
// to the header's score (refreshing it) or fades where it is.
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/core/Event.h"
#include "ui/FlyingTextType.h"

namespace cs {

class AudioClip;
class AudioSource;
class Renderer;
class TextMesh;

class FlyingText : public Script {
    CS_COMPONENT(FlyingText, Script)
public:
    static void Describe(Fields<FlyingText>& f);

    FlyingTextType type = FlyingTextType::Score;
    Ref<TextMesh> text;
    /// A second line; may be absent.
    Ref<TextMesh> text2;
    /// Pops when the text shows (optional).
    Ref<Transform> backgroundTransform;
    /// Left in place while the text moves (optional).
    Ref<Transform> particlesTransform;
    std::vector<Ref<Transform>> fadeTransforms;
    std::vector<Ref<Transform>> fadeToBlackTransforms;
    std::shared_ptr<AudioClip> flyClip;
    Ref<AudioSource> audioSource;
    bool shouldFloatUp = true;
    float visibleTime = 0.8f;
    float fadeTime = 0.8f;
    bool berpOut = true;
    /// 0: computed from the distance.
    float flyTime = 0.0f;

    // Run time.
    std::shared_ptr<AudioClip> showClip;
    bool shouldFly = false;
    int points = 0;
    int teamNum = 0;
    /// Screen point (pixels) the text flies to: where the header's score sits.
    Vector3 flyTarget;
    Ref<Renderer> rend;
    Ref<Renderer> rend2;
    /// While shown at its spot, the text is kept whole inside the picture and off the HUD's panels:
    /// set for the texts of a basket. Every text in flight keeps whole inside the picture.
    bool keepsClearOfHud = false;

    void Awake() override;
    void LateUpdate() override;
    /// The camera rig has taken its pose, which may come after this text's own late step: a shown text
    /// places itself again.
    void CameraPosed();
    /// Makes this world's measure of the HUD's panels with room for them, so that play adds no memory.
    static void ReserveHudPanels();
    void OnSpawned();
    void OnDespawned();
    void Animate();

    /// The header score's spot as a fraction of the screen.
    static constexpr float kTargetX = 0.18f, kTargetY = 0.9f;

private:
    Routine ShowHelper();
    Routine BackgroundPopHelper();
    Routine FloatUpHelper(float length);
    Routine FlightHelper();
    Routine FadeOutHelper(float length);
    void PlayOnSource(const std::shared_ptr<AudioClip>& clip);
    /// Moves the text across the view, at its depth, by the least that takes it inside the picture and,
    /// at its spot, off the panels.
    void KeepInPicture();

    bool flying_ = false;
    /// The frame, view and text position of the last placing.
    struct PlacedFrom {
        int frame = -1;
        Vector3 viewAt;
        Quaternion viewTurn;
        Vector3 textAt;
        bool operator==(const PlacedFrom&) const = default;
    };
    PlacedFrom placedFrom_;
};

}  // namespace cs
