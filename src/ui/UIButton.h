#pragma once
// Touch button of the 3D interface: picked by a ray from the pointer through a camera against the
// button's own physics layer; a finished click (pressed on the button, released over it) sends its
// message name, with the button as argument, to its target object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Script.h"
#include "platform/core/Math.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class Camera;
class Collider;
class Renderer;
class Texture;
struct RaycastHit;

class UIButton : public Script {
    CS_COMPONENT(UIButton, Script)
public:
    static void Describe(Fields<UIButton>& f);

    /// Skin textures: 0 normal, 1 pressed, 2 not accepting input (may be shorter or empty).
    std::vector<std::shared_ptr<Texture>> textures;
    /// Skin colours by the same indices.
    std::vector<Color> colors;
    /// Receiver of the click message; none sends nothing and plays nothing.
    Ref<GameObject> target;
    std::string messageName;
    /// Played after the click message.
    AudioCrumb buttonCrumb;
    /// True while the pointer holds the button pressed.
    bool clicking = false;
    /// The renderer of the button's own object, kept at creation.
    Ref<Renderer> renderer;

    bool Visible() const { return visible_; }
    bool AcceptsInput() const { return acceptsInput_; }
    /// Stores the value; on a visible button the input routine stops and, when accepting, starts
    /// again with its initial wait. A press held at that moment is dropped.
    void AcceptsInput(bool accept);
    Camera* RaycastCamera() const;
    void RaycastCamera(Camera* camera);

    void Awake() override;
    void Start() override;

    /// The input routine "HandleInput": follows the pointer through Inputx.
    virtual Routine HandleInput();
    /// Press with the ray's hit details; the base only presses.
    virtual void InputDown(const RaycastHit& hit);
    /// Press: the pressed skin, clicking on.
    virtual void InputDown();
    /// Release: the normal skin, clicking off; a finished click sends the message and the sound.
    virtual void InputUp(bool finished);
    /// The accepting or not-accepting skin, then AcceptsInput(accept).
    virtual void SetAcceptsInput(bool accept);
    virtual void Show();
    /// Shows the button taking input from this frame on, without the 0.2 s wait: for a screen that
    /// comes up where no press of the one before can land on it.
    void ShowListening();
    /// A shown button still in its 0.2 s wait takes input from this frame on: for a screen changed
    /// by a button that lies nowhere over it.
    void ListenNow();
    /// The base ignores immediately.
    virtual void Hide(bool immediately);

    // Lookups by object name or path ("Menus/Store/Buy").
    static void Show(std::string_view name);
    static void Show(const char* name) { Show(std::string_view(name)); }
    static void Hide(std::string_view name);
    static void Hide(const char* name) { Hide(std::string_view(name)); }
    /// The button on the named object, or null, without a log line.
    static UIButton* Find(std::string_view name);
    /// Shows (or hides at once) the button on the transform and on every descendant.
    static void ShowRecursively(Transform* trans, bool enabled);
    /// Whether a ray from the first pointer through the camera hits anything on layer 31.
    static bool StartedOnButton(Camera* camera);

protected:
    /// Stops the button's routines (the input routine with them) and drops a held press, so a
    /// later release never clicks.
    void StopInput();
    /// One ray from the pointer against the button's layer, pressing or cancelling the press.
    void Probe();
    /// The camera of the object with that tag, or null.
    static Camera* TaggedCamera(std::string_view tag);
    /// Renderers and colliders of the subtree (inactive objects included) on or off.
    void SwitchSubtree(bool on);

    bool visible_ = false;
    bool acceptsInput_ = true;
    Ref<Camera> raycastCamera_;

private:
    Ref<GameObject> pressOrigin_;
    /// The input routine starting now skips its initial wait.
    bool listenAtOnce_ = false;
    /// Bumped whenever the input routine is stopped, so a stopped run never acts again.
    int inputRun_ = 0;
    /// SwitchSubtree's list of the colliders below, kept from the button's waking on.
    std::vector<Collider*> subtreeColliders_;
};

}  // namespace cs
