#pragma once
// The virtual stick in the lower left of the touch controls: the steering finger's offset from the
// centre becomes a two-axis input, fixed or floating under the finger.
#include "foundation/SingletonScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace cs {

class Joystick : public SingletonScript<Joystick> {
    CS_COMPONENT(Joystick, SingletonScript<Joystick>)
public:
    static void Describe(Fields<Joystick>& f);

    /// How far the knob may leave the centre (controller camera units); also full input.
    float maxRadius = 0.1f;
    Ref<Transform> stick;
    Ref<Transform> background;
    Vector3 startPos;
    Vector3 startLocalPos;
    /// The output: x right, y up, each in [-1, 1].
    Vector2 inputValue;
    bool inputDown = false;
    bool active = false;
    bool floatJoystick = false;
    Ref<Renderer> stickRenderer, backgroundRenderer;
    Ref<Camera> controllerCamera;

    void Awake() override;
    void Update() override;

    void Show();
    void Hide();
    Vector2 GetInput() const { return inputValue; }
    /// The steering comes from the desktop's movement keys or the pad's stick (their virtual finger).
    bool SteeredByKeys() const { return inputDown && steeredByKeys; }
    void SetFloating(bool value);

private:
    Routine HandleTouchInput();
    Routine BobbleHelper();
    /// Steers from the first touch left of 60 % of the width; false when there is none.
    bool Steer();
    Vector3 WorldPoint(Vector2 screen) const;
    /// Where the movement keys' finger goes down, in pixels.
    static Vector2 KeyFingerCentre();
    /// The centre of a fixed joystick, following its object sideways.
    Vector3 RestPosition() const;
    void SetRenderers(bool on);
    bool steeredByKeys = false;
    /// The centre's height with the controls up (the title and the slides lower them).
    float restHeight_ = 0.0f;
};

}  // namespace cs
