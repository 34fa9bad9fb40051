#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"

namespace cs {

/// Puts every material of its object tree (inactive objects included) into one render queue when it
/// starts, then removes itself.
class CustomRenderQueue : public Behaviour {
    CS_COMPONENT(CustomRenderQueue, Behaviour)
public:
    static void Describe(Fields<CustomRenderQueue>& f);

    int queue = 3001;

    void Start() override;
};

}  // namespace cs
