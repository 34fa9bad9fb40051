#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Marks an object whose own mesh CombineChildrenMesh leaves alone (its children are still combined).
class DontCombineThisGameObject : public Component {
    CS_COMPONENT(DontCombineThisGameObject, Component)
};

}  // namespace cs
