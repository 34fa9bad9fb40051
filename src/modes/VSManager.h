#pragma once
// The controller of a stand-alone versus scene: a camera pan, then the scene "Game" (or at once on
// a touch, click or key).
#include <vector>

#include "foundation/Script.h"

namespace cs {

class VSManager : public Script {
    CS_COMPONENT(VSManager, Script)
public:
    static void Describe(Fields<VSManager>& f);

    /// Start and end pose of the pan.
    std::vector<Ref<Transform>> cameraTransforms;

    void Start() override;
    /// Does nothing.
    void ShowScene() {}

private:
    Routine PanHelper();
    Routine InputHelper();
    void LoadGame();
    bool loading_ = false;
};

}  // namespace cs
