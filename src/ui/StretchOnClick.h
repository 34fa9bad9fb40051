#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Stretches its object (a Stretcher) on "ButtonUp", unless a stretch is already running.
class StretchOnClick : public Behaviour {
    CS_COMPONENT(StretchOnClick, Behaviour)
public:
    static void Messages(MessageMap<StretchOnClick>& m);

    /// "ButtonUp"; the argument is not looked at.
    void ButtonUp(bool finished);
};

}  // namespace cs
