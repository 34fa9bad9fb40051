#pragma once
#include "ui/UIButton.h"

namespace cs {

/// A button that shows itself on its first frame, picked through the main camera.
class AutoShowButton : public UIButton {
    CS_COMPONENT(AutoShowButton, UIButton)
public:
    void Start() override;
};

}  // namespace cs
