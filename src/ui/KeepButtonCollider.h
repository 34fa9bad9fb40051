#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Under a button: switches the colliders of its subtree back on after every "HideButton", so a
/// hidden button keeps catching rays on its layer.
class KeepButtonCollider : public Behaviour {
    CS_COMPONENT(KeepButtonCollider, Behaviour)
public:
    static void Messages(MessageMap<KeepButtonCollider>& m);
    void HideButton();
};

}  // namespace cs
