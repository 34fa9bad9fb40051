#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Under a button: its own renderer follows the button's "ShowButton" and "HideButton".
class UIButtonChild : public Behaviour {
    CS_COMPONENT(UIButtonChild, Behaviour)
public:
    static void Messages(MessageMap<UIButtonChild>& m);
    void ShowButton();
    void HideButton();
};

}  // namespace cs
