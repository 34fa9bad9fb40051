#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"

namespace cs {

/// Marks an object that is kept across scene loads.
class LoadingIndicator : public Behaviour {
    CS_COMPONENT(LoadingIndicator, Behaviour)
public:
    static void Describe(Fields<LoadingIndicator>& f);

    bool visible = false;
    bool Visible() const { return visible; }

    void Awake() override;
};

}  // namespace cs
