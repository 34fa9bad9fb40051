/*
 * Runs a button as a routine that polls the pointer. Show starts HandleInput, which casts a ray
 * through Probe on each frame the pointer is down; Probe presses with InputDown or cancels with
 * InputUp(false), and a release while still pressed becomes InputUp(true), which sends the
 * message. Handlers may hide or disable the button from inside that call, so StopInput bumps
 * inputRun_ and the routine compares it with its own number before going on. Show and Hide also
 * switch the whole subtree and broadcast to it.
 */
#include "ui/UIButton.h"

#include <utility>

#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace cs {

CS_REGISTER_COMPONENT(UIButton)

namespace {
constexpr int kStartedOnButtonLayer = 31;

// The shift is unsigned because layer 31 lands on the sign bit of an int.
int LayerMask(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }

void SetMainTexture(Renderer* r, const std::shared_ptr<Texture>& t) {
    if (Material* m = r ? r->material() : nullptr) m->SetMainTexture(t);
}

/// The panel whose buttons alone take input now (a shown dialog, or the reward screen while it is
/// up); null when none is.
Transform* ModalPanel() {
    DialogManager* dialogs = DialogManager::Exists() ? DialogManager::i() : nullptr;
    if (!dialogs) return nullptr;
    // The two-button dialog is asked first, so it wins if both are visible; modalPanel counts only
    // when neither is and dialogVisible is set.
    for (const Ref<Dialog>& d : {dialogs->twoButtonDialog, dialogs->oneButtonDialog})
        if (d && d->Visible()) return d->transform();
    return dialogs->dialogVisible ? dialogs->modalPanel.get() : nullptr;
}
}  // namespace

void UIButton::Describe(Fields<UIButton>& f) {
    f.Add("textures", &UIButton::textures).Optional()  // without skins the button keeps its renderer's look
        .Add("colors", &UIButton::colors)
        .Add("target", &UIButton::target).Optional()  // some are given theirs by their maker (the practice signs)
        .Add("messageName", &UIButton::messageName)
        .Add("buttonCrumb", &UIButton::buttonCrumb).Optional()  // most handlers play their click through the UI manager
        .Add("raycastCamera", &UIButton::raycastCamera_).Optional();  // found by tag at start
}

Camera* UIButton::RaycastCamera() const { return raycastCamera_.get(); }
void UIButton::RaycastCamera(Camera* camera) { raycastCamera_ = camera; }

Camera* UIButton::TaggedCamera(std::string_view tag) {
    GameObject* go = GameObject::FindWithTag(tag);
    return go ? go->GetComponent<Camera>() : nullptr;
}

void UIButton::SwitchSubtree(bool on) {
    Utilityx::SetVisibility(transform(), on);
    std::vector<Collider*> colliders;
    colliders.swap(subtreeColliders_);  // the kept list (a nested switch would make its own)
    colliders.clear();
    gameObject()->GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) c->SetEnabled(on);
    colliders.swap(subtreeColliders_);
}

void UIButton::Awake() {
    // The button wakes hidden, without the "HideButton" broadcast that Hide sends.
    SwitchSubtree(false);
    visible_ = false;
    acceptsInput_ = true;
    renderer = GetComponent<Renderer>();
}

void UIButton::Start() {
    if (raycastCamera_) return;
    // A camera assigned earlier is kept; otherwise buttons on layer 30 are picked through the main
    // camera and others through the interface camera.
    raycastCamera_ = TaggedCamera(gameObject()->layer() == 30 ? "MainCamera" : "UICamera");
}

void UIButton::StopInput() {
    // The number changes first, so a HandleInput run that is itself calling this, through a click
    // handler, sees the difference when control returns to it. A held press then ends as
    // unfinished: normal skin, no click message.
    ++inputRun_;
    StopAllRoutines();
    pressOrigin_ = nullptr;
    if (clicking) InputUp(false);
}

void UIButton::AcceptsInput(bool accept) {
    acceptsInput_ = accept;
    // A hidden button only stores the value; Show reads it when deciding whether to start the
    // routine.
    if (!visible_) return;
    StopInput();
    if (accept) StartRoutine("HandleInput", HandleInput());
}

Routine UIButton::HandleInput() {
    const int run = inputRun_;
    pressOrigin_ = nullptr;
    // The exchange clears the flag, so it covers a single run. The wait counts scaled time: at a
    // timeScale of 0.5 it asks for 0.1 s, which takes 0.2 s to pass.
    if (!std::exchange(listenAtOnce_, false)) co_await WaitForSeconds(0.2f * Time::timeScale);  // 0.2 s of real time
    bool pressing = false;
    while (true) {
        const bool down = Inputx::InputDown();
        // True when the pointer was down last frame and is now up, or when the press began on
        // another object. In the second case clicking is false, so only the origin is cleared, and
        // dragging onto this button cannot press it.
        if (pressing && !(down && pressOrigin_.get() == gameObject())) {
            if (clicking) InputUp(true);
            if (run != inputRun_) co_return;  // the click hid the button or changed its input
            pressOrigin_ = nullptr;
        }
        pressing = down;
        if (down) Probe();
        // Probe calls virtual methods and broadcasts, which can also stop this run.
        if (run != inputRun_) co_return;
        co_await NextFrame{};
    }
}

void UIButton::Probe() {
    Camera* camera = raycastCamera_.get();
    Transform* hitTransform = nullptr;
    // While a dialog or another modal panel is up only its own buttons take input.
    Transform* modal = ModalPanel();
    // A button outside the open panel enters neither branch, so it gets no hit and a press it
    // holds is cancelled below.
    if (modal && transform()->IsChildOf(modal)) {
        // Only the panel's own colliders count: the interface around it stands in front and behind.
        if (camera)
            for (const RaycastHit& h : Physics::RaycastAll(camera->ScreenPointToRay(Inputx::InputPosition(0)),
                                                           Mathf::Infinity, LayerMask(gameObject()->layer())))
                if (h.transform() && h.transform()->IsChildOf(modal)) {
                    hitTransform = h.transform();
                    break;
                }
    } else if (!modal && camera) {
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(Inputx::InputPosition(0)), hit, Mathf::Infinity,
                             LayerMask(gameObject()->layer())))
            hitTransform = hit.transform();
    }
    if (!hitTransform) {
        if (clicking) InputUp(false);
        return;
    }
    GameObject* hitObject = hitTransform->gameObject();
    // The origin is whatever object the ray met when the press began, even another button. It
    // survives sliding off this one, so sliding back presses again.
    if (Inputx::InputDownStart(0)) pressOrigin_ = hitObject;
    if (!pressOrigin_) return;
    // This holds on every frame the pointer rests on the button, so InputDown runs repeatedly and
    // an override must tolerate that.
    if (hitObject == gameObject() && pressOrigin_.get() == gameObject())
        InputDown();
    else if (clicking)
        InputUp(false);
}

void UIButton::InputDown(const RaycastHit&) { InputDown(); }

void UIButton::InputDown() {
    // Index 1 needs two entries; with a single texture the button keeps its normal look while
    // pressed.
    if (textures.size() >= 2 && renderer) SetMainTexture(renderer.get(), textures[1]);
    if (colors.size() >= 2) Utilityx::SetColor(transform(), colors[1]);
    clicking = true;
}

void UIButton::InputUp(bool finished) {
    if (!textures.empty() && renderer) SetMainTexture(renderer.get(), textures[0]);
    if (!colors.empty()) Utilityx::SetColor(transform(), colors[0]);
    // Cleared before the message goes out: a handler that hides the button reaches StopInput,
    // which would otherwise call InputUp a second time.
    clicking = false;
    if (finished && target) {
        ::cs::SendMessage(target.get(), messageName, MessageArg(this), SendMessageOptions::RequireReceiver);
        buttonCrumb.Play();
    }
    // Children hear about cancelled presses too, with finished false.
    BroadcastMessage("ClickedButton", finished, SendMessageOptions::DontRequireReceiver);
}

void UIButton::SetAcceptsInput(bool accept) {
    // The skin changes only when all three entries exist.
    if (textures.size() >= 3 && renderer) SetMainTexture(renderer.get(), textures[accept ? 0 : 2]);
    if (colors.size() >= 3 && renderer)
        if (Material* m = renderer->material()) m->SetColor(colors[accept ? 0 : 2]);
    AcceptsInput(accept);
}

void UIButton::Show() {
    // The visible_ test keeps a second Show from starting a second routine, though the switch and
    // the broadcast below still run again.
    if (!visible_ && acceptsInput_) StartRoutine("HandleInput", HandleInput());
    SwitchSubtree(true);
    visible_ = true;
    // Sent after visible_ is set: UIButtonSlider answers with AcceptsInput(false), which stops the
    // new routine only on a visible button.
    BroadcastMessage("ShowButton", {}, SendMessageOptions::DontRequireReceiver);
}

void UIButton::ShowListening() {
    listenAtOnce_ = true;
    Show();
    listenAtOnce_ = false;  // a button already shown keeps its running input routine
}

void UIButton::ListenNow() {
    if (!visible_ || !acceptsInput_ || clicking) return;
    StopInput();
    listenAtOnce_ = true;
    StartRoutine("HandleInput", HandleInput());
}

void UIButton::Hide(bool /*immediately*/) {
    // Stopping first ends a held press without a click.
    StopInput();
    SwitchSubtree(false);
    visible_ = false;
    BroadcastMessage("HideButton", {}, SendMessageOptions::DontRequireReceiver);
}

void UIButton::Show(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    UIButton* button = go ? go->GetComponent<UIButton>() : nullptr;
    if (!go)
        Log::Error("Couldn't find button named: " + std::string(name));
    else if (!button)
        Log::Error("Couldn't find button component on: " + std::string(name));
    else
        button->Show();
}

void UIButton::Hide(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    UIButton* button = go ? go->GetComponent<UIButton>() : nullptr;
    if (!go)
        Log::Error("Couldn't find button named: " + std::string(name));
    else if (!button)
        Log::Error("Couldn't find button component on: " + std::string(name));
    else
        button->Hide(true);
}

UIButton* UIButton::Find(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<UIButton>() : nullptr;
}

void UIButton::ShowRecursively(Transform* trans, bool enabled) {
    if (!trans) return;
    if (UIButton* button = trans->gameObject()->GetComponent<UIButton>()) {
        if (enabled)
            button->Show();
        else
            button->Hide(true);
    }
    // The parent comes before its children, so each nested button applies its own Show or Hide
    // after the parent has switched the whole subtree.
    for (size_t i = 0; i < trans->children().size(); ++i) ShowRecursively(trans->children()[i], enabled);
}

bool UIButton::StartedOnButton(Camera* camera) {
    if (!camera) return false;
    RaycastHit hit;
    return Physics::Raycast(camera->ScreenPointToRay(Inputx::InputPosition(0)), hit, Mathf::Infinity,
                            LayerMask(kStartedOnButtonLayer));
}

}  // namespace cs
