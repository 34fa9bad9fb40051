#pragma once
// One on-screen action button of the in-game controls. It follows every touch at once, so it can be
// held while another finger steers, and sends a message when a touch begins on it and when that
// touch ends or leaves it.
#include "foundation/Script.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "ui/UIEventTarget.h"

namespace cs {

class UIControllerButton : public Script {
    CS_COMPONENT(UIControllerButton, Script)
public:
    static void Describe(Fields<UIControllerButton>& f);

    UIEventTarget downEvent, upEvent;
    bool clicking = false;
    bool visible = false;
    bool acceptsInput = false;
    Ref<Renderer> rend;
    Ref<Camera> controllerCamera;

    /// The layer the buttons' colliders are on.
    static constexpr int kLayer = 28;

    void Awake() override;

    void Show();
    void Hide();
    void Enable();
    void Disable();
    bool Visible() const { return visible; }
    bool AcceptsInput() const { return acceptsInput; }
    bool Clicking() const { return clicking; }

private:
    enum class Phase { Idle, Tracking, Released };
    void EnsureInputRoutine();
    Routine InputHelper();
    Phase Evaluate();
    bool TouchIsOnButton(Vector2 screen) const;
    void OnDown();
    void OnUp();
    void SetColor(const Color& c);
};

}  // namespace cs
