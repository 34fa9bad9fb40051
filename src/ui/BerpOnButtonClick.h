#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Pops its object in (a BerpIn) when a click on it finishes.
class BerpOnButtonClick : public Behaviour {
    CS_COMPONENT(BerpOnButtonClick, Behaviour)
public:
    static void Describe(Fields<BerpOnButtonClick>& f);
    static void Messages(MessageMap<BerpOnButtonClick>& m);

    float length = 1.0f;
    float startScaleMultiplier = 0.01f;

    /// "ClickedButton": only a finished click pops.
    void ClickedButton(bool finished);
};

}  // namespace cs
