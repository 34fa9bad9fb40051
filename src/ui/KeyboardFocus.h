#pragma once
// Desktop play of the touch interface: Tab (Shift+Tab back) and the arrow keys move a focus over the
// visible buttons, top row first, left to right, and Enter clicks the focused one as a tap would.
// While a dialog is up only its buttons take the focus; during unpaused play the arrows steer the
// player and leave the focus alone. A gold frame behind the focused button shows which one has it.
#include <vector>

#include "foundation/Script.h"

namespace cs {

class MeshRenderer;
class UIButton;

class KeyboardFocus : public Script {
    CS_COMPONENT(KeyboardFocus, Script)
public:
    /// The focused button, or null.
    UIButton* Focused() const { return focused_.get(); }

    void Update() override;
    void LateUpdate() override;
    /// The frame's renderer (made on the first focus), or null.
    MeshRenderer* Frame() const { return frame_.get(); }

private:
    /// The buttons a tap could reach now, in reading order.
    std::vector<UIButton*> Candidates() const;
    void Move(int step);
    void Click();

    Ref<UIButton> focused_;
    Ref<MeshRenderer> frame_;
};

}  // namespace cs
