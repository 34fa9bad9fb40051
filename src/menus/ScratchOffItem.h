#pragma once
// One scratch card of the reward window: a finger scratches its coating away (vertex colours of
// the coating mesh); a card more than three quarters scratched, or clear inside its rim (it shows
// its reward whole), is the player's pick.
#include <vector>

#include "ui/UIButton.h"

namespace cs {

class AudioSource;
class MeshFilter;

class ScratchOffItem : public UIButton {
    CS_COMPONENT(ScratchOffItem, UIButton)
public:
    static void Describe(Fields<ScratchOffItem>& f);

    /// Holds the coating mesh.
    Ref<MeshFilter> meshFilter;
    /// The card has been touched since it was shown.
    bool isScratching = false;
    /// Squared world distance within which a vertex is scratched (a radius of 0.08 units).
    float brushSize = 0.0064f;
    /// The coating mesh's vertices (local), taken at creation.
    std::vector<Vector3> vertices;
    /// The coating: white is intact, (0, 0, 0, 0) is scratched away.
    std::vector<Color> meshColors;
    Ref<Renderer> rend;
    Ref<AudioSource> audioSource;
    /// Smoothed pointer speed.
    float speedAve = 0.0f;
    /// The pointer's screen position in the previous scratching frame; zero means none.
    Vector3 lastPos;

    void Awake() override;
    void Start() override;

    Routine HandleInput() override;
    void InputDown(const RaycastHit& hit) override;
    void InputUp(bool finished) override;
    void Show() override;
    using UIButton::Hide;

    /// Greys the card out and stops its input.
    void Disable();
    /// Hides the coating so the reward below shows whole.
    void HidePlane();
    /// Share of the coating scratched away.
    float ScratchedFraction() const;
    /// Every coating vertex off the card's rim is scratched away: the reward shows whole.
    bool FaceCleared() const;

private:
    /// Marks the vertices on the edge of the coating's extent (the rim).
    void FindRim();
    /// Per vertex: it lies on the coating's rim.
    std::vector<bool> rim_;
    void WriteColors();
    void ScratchSound(Vector3 pointer);
    void StopSound();
};

}  // namespace cs
