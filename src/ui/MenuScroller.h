#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Drifts its object to the left along world x at 0.3 units per second of game time.
class MenuScroller : public Behaviour {
    CS_COMPONENT(MenuScroller, Behaviour)
public:
    void Update() override;
};

}  // namespace cs
