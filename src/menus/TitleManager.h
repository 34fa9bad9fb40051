#pragma once
// The title menu controller. Here: its launch announcement.
#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"

namespace cs {

class TitleManager : public SingletonScript<TitleManager> {
    CS_COMPONENT(TitleManager, SingletonScript<TitleManager>)
public:
    /// Raised once per launch or relaunch of the title menu.
    static inline Event<> titleLaunchedEvent;
};

}  // namespace cs
