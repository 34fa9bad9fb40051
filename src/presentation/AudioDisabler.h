#pragma once
#include "platform/core/Component.h"

namespace cs {

/// A marker scenes may carry; it does nothing.
class AudioDisabler : public Behaviour {
    CS_COMPONENT(AudioDisabler, Behaviour)
};

}  // namespace cs
