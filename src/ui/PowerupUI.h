#pragma once
#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;
struct Powerup;

/// The banner of the active powerup: its name and icon.
class PowerupUI : public SingletonScript<PowerupUI> {
    CS_COMPONENT(PowerupUI, SingletonScript<PowerupUI>)
public:
    static void Describe(Fields<PowerupUI>& f);

    Ref<TextMesh> textMesh;
    Ref<Transform> iconTransform;
    bool visible = false;

    bool Visible() const { return visible; }
    /// Cancels a pending fade-out: the new powerup stays up.
    void Show(const Powerup& pu);
    void Hide(bool immediately);

private:
    Routine HideHelper();
    void StopFade();
    void SetShown(bool on);
};

}  // namespace cs
