#pragma once
// Base of every menu screen and of the HUD widgets shown and hidden as a whole. A screen never
// deactivates its object: it switches the renderers of its subtree and shows or hides the buttons
// under it, so a hidden screen keeps running and is still found by its object path.
#include <string_view>
#include <vector>

#include "foundation/Script.h"

namespace cs {

class Renderer;
class UIButton;

class UIScreen : public Script {
    CS_COMPONENT(UIScreen, Script)
public:
    bool Visible() const { return visible; }

    /// Creation hook: collects the subtree's renderers and buttons, then hides the screen.
    void Awake() override;
    /// Renderers on, buttons shown, "ShowScreen" to the own object.
    virtual void Show();
    /// Renderers off, buttons hidden at once, "HideScreen" to the own object.
    virtual void Hide();

    // By object name or path from a scene root ("Menus/Arcade"); only active objects are found.
    /// The screen on the object, or null (a missing object logs).
    static UIScreen* Find(std::string_view name);
    /// Shows the screen on the object and returns it, or logs and gives null.
    static UIScreen* Show(std::string_view name);
    static void Hide(std::string_view name);

protected:
    bool visible = false;
    /// Every renderer of the subtree, inactive objects included, collected at creation.
    std::vector<Ref<Renderer>> childRenderers;
    /// Every button of the subtree on objects active at creation.
    std::vector<Ref<UIButton>> childButtons;

private:
    static UIScreen* Lookup(std::string_view name);
};

}  // namespace cs
