#pragma once
#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

/// A score-multiplier banner ("2x"), shown while the multiplier is above 1.
class MultiplierUI : public SingletonScript<MultiplierUI> {
    CS_COMPONENT(MultiplierUI, SingletonScript<MultiplierUI>)
public:
    static void Describe(Fields<MultiplierUI>& f);

    Ref<TextMesh> textMesh;
    int multiplier = 1;
    bool visible = false;

    int Multiplier() const { return multiplier; }
    /// Above 1 shows the banner with "Nx"; 1 fades a shown banner away; 0 or less changes nothing else.
    void Multiplier(int v);
    void Show();
    void Hide();

private:
    Routine HideHelper();
};

}  // namespace cs
