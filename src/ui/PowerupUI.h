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
    void Show(const Powerup& pu);
    /// A pending fade is not stopped by a later Show.
    void Hide(bool immediately);

private:
    Routine HideHelper();
    void SetShown(bool on);
};

}  // namespace cs
