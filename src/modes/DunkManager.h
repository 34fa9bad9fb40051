#pragma once
// The dunk slow motion. Here: the announcements of a dunk's start and end that the HUD and camera hear.
#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"

namespace cs {

class Player;

class DunkManager : public SingletonScript<DunkManager> {
    CS_COMPONENT(DunkManager, SingletonScript<DunkManager>)
public:
    /// The dunking player: raised when a dunk's slow motion starts.
    static inline Event<Player*> dunkStartEvent;
    /// Raised when it has ended with the time scale back to 1.
    static inline Event<Player*> dunkEndEvent;
};

}  // namespace cs
