#pragma once
#include "ui/UIScreen.h"

namespace cs {

/// The dunk arrows: the base screen only.
class DunkArrowsUI : public UIScreen {
    CS_COMPONENT(DunkArrowsUI, UIScreen)
};

}  // namespace cs
