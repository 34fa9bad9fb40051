#pragma once
// The turn-based games' button: shown when the scene starts.
#include "foundation/Script.h"

namespace cs {

class TextMesh;

class ActiveGamesUI : public Script {
    CS_COMPONENT(ActiveGamesUI, Script)
public:
    static void Describe(Fields<ActiveGamesUI>& f);

    Ref<TextMesh> text;

    /// Shows the button on its own object.
    void Start() override;
};

}  // namespace cs
