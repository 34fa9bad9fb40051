#pragma once
#include "ui/UIButton.h"

namespace cs {

/// Drags the store's camera view up and down: visible and listening from its creation, it moves the
/// court's "Customize View" by the press's vertical travel while held.
class PannerUI : public UIButton {
    CS_COMPONENT(PannerUI, UIButton)
public:
    Vector3 inputStartPos;
    Ref<Transform> cameraViewTransform;
    Vector3 cameraStartPos;

    void Awake() override;
    void Start() override;
    void Update() override;
    using UIButton::InputDown;
    void InputDown() override;
    void InputUp(bool finished) override { UIButton::InputUp(finished); }
};

}  // namespace cs
