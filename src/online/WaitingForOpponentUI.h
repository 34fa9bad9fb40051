#pragma once
// A marker that switches the renderer on its own object.
#include "foundation/SingletonScript.h"

namespace cs {

class WaitingForOpponentUI : public SingletonScript<WaitingForOpponentUI> {
    CS_COMPONENT(WaitingForOpponentUI, SingletonScript<WaitingForOpponentUI>)
public:
    void Awake() override { Hide(); }
    /// Enables the renderer on its own object.
    void Show();
    /// Disables it.
    void Hide();
};

}  // namespace cs
