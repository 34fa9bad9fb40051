#pragma once
// A basket's breakable backboard: fragments that shatter and the glass that rebuilds itself.
#include <map>
#include <string>
#include <vector>

#include "foundation/Script.h"
#include "presentation/AudioCrumb.h"
#include "simulation/GlassPiece.h"

namespace cs {

class BackboardGlass : public Script {
    CS_COMPONENT(BackboardGlass, Script)
public:
    static void Describe(Fields<BackboardGlass>& f);

    /// Parent of the intact fragments.
    Ref<Transform> parentTransform;
    /// The glass fragments, each with a rigid body.
    std::vector<Ref<GameObject>> fragments;
    /// Seconds the pieces fly before the glass rebuilds.
    float waitForDestroy = 2.0f;
    float explosiveForce = 350.0f;
    AudioCrumb breakCrumb;
    /// The intact backboard shown while not broken.
    Ref<GameObject> simpleBackboard;

    bool Broken() const { return broken; }
    /// Shatters the glass (rebuilding it first when it is already broken).
    void Break();
    /// Puts every fragment back at rest and shows the intact backboard.
    void Rebuild();

    void Awake() override;

private:
    Routine BreakObject();
    void Scatter(GameObject* fragment);

    bool broken = false;
    std::map<std::string, GlassPiece> glassPiecesDict;
};

}  // namespace cs
