/*
 * Turns key presses into a focus over the buttons on screen. Update reads the keys, moves the
 * focus first and then clicks, so Enter in the same frame acts on the new button. The list of
 * buttons is built afresh for each move, and only the focused button is remembered between frames.
 * LateUpdate fits the frame to that button after it has moved.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "ui/BerpIn.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(KeyboardFocus)

namespace {
struct Placed {
    UIButton* button;
    Vector3 screen;
};

// False in scenes without a game manager, while paused and when no game is active; the arrow keys
// then move the focus.
bool PlayRunning() {
    GameManager* manager = GameManager::Current();
    return manager && !manager->Paused() && GameState::i()->GameActive;
}
}  // namespace

void KeyboardFocus::Update() {
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    int step = 0;
    // Tab works during play too. Outside play, an arrow pressed in the same frame overrides it.
    if (Input::GetKeyDown(KeyCode::Tab)) step = shift ? -1 : 1;
    if (!PlayRunning()) {
        if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::DownArrow)) step = 1;
        if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow)) step = -1;
    }
    if (step != 0) Move(step);
    if (Input::GetKeyDown(KeyCode::Return)) Click();
}

std::vector<UIButton*> KeyboardFocus::Candidates() const {
    // Exists is asked first, so i() is not called when there is no manager.
    const bool dialogUp = DialogManager::Exists() && DialogManager::i()->Visible();
    std::vector<Placed> placed;
    for (UIButton* b : FindObjectsOfType<UIButton>()) {
        Camera* camera = b->RaycastCamera();
        if (!b->Visible() || !b->AcceptsInput() || !b->isActiveAndEnabled() || !camera) continue;
        if (dialogUp && !b->GetComponentUpwards<Dialog>()) continue;
        const Vector3 p = camera->WorldToScreenPoint(b->transform()->position());
        if (p.z <= 0.0f) continue;  // behind its camera
        placed.push_back({b, p});
    }
    // Rows a twentieth of the screen high, the top row first, then left to right.
    const float row = std::max(1.0f, Screen::height / 20.0f);
    // Screen y grows upwards, so the larger row comes first. At height 1000 a row is 50 high: y
    // 790 and 760 both fall in row 15 and sort by x, while 740 is in row 14 and comes later. The
    // minimum of 1 keeps the division valid on a screen of no height.
    std::stable_sort(placed.begin(), placed.end(), [row](const Placed& a, const Placed& b) {
        const float ra = std::floor(a.screen.y / row), rb = std::floor(b.screen.y / row);
        return ra != rb ? ra > rb : a.screen.x < b.screen.x;
    });
    std::vector<UIButton*> out;
    out.reserve(placed.size());
    for (const Placed& p : placed) out.push_back(p.button);
    return out;
}

void KeyboardFocus::Move(int step) {
    const std::vector<UIButton*> buttons = Candidates();
    if (buttons.empty()) {
        focused_ = nullptr;
        return;
    }
    const int n = static_cast<int>(buttons.size());
    auto it = std::find(buttons.begin(), buttons.end(), focused_.get());
    int index = it == buttons.end() ? (step > 0 ? 0 : n - 1) : static_cast<int>(it - buttons.begin()) + step;
    // Wraps at both ends. With three buttons, 2 + 1 gives 3 and wraps to 0; 0 - 1 gives -1, and
    // adding n makes it 2, since % keeps the minus sign. A focus no longer in the list restarts at
    // the first button going forward, at the last going back.
    index = ((index % n) + n) % n;
    focused_ = buttons[static_cast<size_t>(index)];
    BerpIn::BerpInTransform(focused_->transform(), 0.3f, 1.15f);
}

// The frame sits just behind the focused button, a little larger, on its layer and turned with it.
// White: it stands out from the orange buttons it mostly rings and from the dark panels around them.
void KeyboardFocus::LateUpdate() {
    UIButton* button = focused_.get();
    // AcceptsInput is not asked here, so the frame stays on a button that ignores input for a
    // while; Click does ask.
    const bool shown = button && button->Visible() && button->isActiveAndEnabled();
    // Made once, at the first focus, then only switched on and off.
    if (shown && !frame_) {
        GameObject* go = GameObject::Create("Focus Frame");
        go->transform()->SetParent(transform(), false);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        auto material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
        material->SetColor(Color{1.0f, 1.0f, 1.0f, 0.95f});
        MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        frame_ = renderer;
    }
    MeshRenderer* frame = frame_.get();
    if (!frame) return;
    frame->SetEnabled(shown);
    if (!shown) return;
    Transform* at = button->transform();
    Transform* f = frame->transform();
    // Copied each frame, as the focus may pass to a button on another layer, drawn by another
    // camera.
    f->gameObject()->SetLayer(button->gameObject()->layer());
    f->SetPositionAndRotation(at->position() + at->forward() * 0.02f, at->rotation());
    const Vector3 s = at->lossyScale();
    // The margin is 16% of the shorter side, half of it on each edge: a 4 by 1 button gets a frame
    // of 4.16 by 1.16. Absolute values keep a mirrored button from giving a negative size.
    const float margin = 0.16f * std::min(std::fabs(s.x), std::fabs(s.y));
    f->SetLocalScale({std::fabs(s.x) + margin, std::fabs(s.y) + margin, 1.0f});
}

void KeyboardFocus::Click() {
    UIButton* button = focused_.get();
    // Checked again, because the button may have been hidden or switched off since it took the
    // focus.
    if (!button || !button->Visible() || !button->AcceptsInput() || !button->isActiveAndEnabled()) return;
    // Press and release go together, so the button is not left held down.
    button->InputDown();
    button->InputUp(true);
}

}  // namespace cs
