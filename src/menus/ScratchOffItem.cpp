/*
 * Turns a finger moving over a card into scratched vertices on its coating mesh, and reports the
 * card once enough is gone. HandleInput polls the pointer every frame, calling InputDown while it
 * hits the card and InputUp when it leaves or lifts. The clicking flag links the two, so a stroke
 * ends once. The result is judged only in InputUp, so a card never finishes in mid-stroke. Colours
 * and rim flags share the index order of the vertices copied in Awake.
 */
#include "menus/ScratchOffItem.h"

#include <algorithm>

#include "foundation/Inputx.h"
#include "menus/RewardScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(ScratchOffItem)

namespace {
const Color kIntact{1, 1, 1, 1};
const Color kScratched{0, 0, 0, 0};
const Color kScratchGrey{0.5f, 0.5f, 0.5f, 1};

void SetMaterialColor(Renderer* r, const Color& c) {
    if (Material* m = r ? r->material() : nullptr) m->SetColor(c);
}
}  // namespace

void ScratchOffItem::Describe(Fields<ScratchOffItem>& f) {
    f.Add("meshFilter", &ScratchOffItem::meshFilter).Add("brushSize", &ScratchOffItem::brushSize);
    f.Add("target", &ScratchOffItem::target).Optional();  // a card reports its scratching itself
}

void ScratchOffItem::Awake() {
    if (MeshFilter* filter = meshFilter.get())
        if (Mesh* mesh = filter->mesh()) vertices = mesh->vertices();
    // Sized after the vertices are copied. Without a mesh both arrays stay empty, and the card can
    // never count as scratched.
    meshColors.assign(vertices.size(), kIntact);
    FindRim();
    rend = GetComponent<Renderer>();
    audioSource = GetComponent<AudioSource>();
}

void ScratchOffItem::FindRim() {
    rim_.assign(vertices.size(), false);
    if (vertices.empty()) return;
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    constexpr float kOnEdge = 1e-4f;
    // An axis with no real extent is skipped; on a flat card every vertex would otherwise lie on
    // the rim. For an extent from 0 to 1, a vertex at 0.00005 is on the edge and one at 0.5 is
    // not.
    const auto onEdge = [&](float v, float a, float b) { return b - a > kOnEdge && (v - a < kOnEdge || b - v < kOnEdge); };
    for (size_t k = 0; k < vertices.size(); ++k) {
        const Vector3& v = vertices[k];
        rim_[k] = onEdge(v.x, lo.x, hi.x) || onEdge(v.y, lo.y, hi.y) || onEdge(v.z, lo.z, hi.z);
    }
}

void ScratchOffItem::Start() {
    raycastCamera_ = TaggedCamera("UICamera");
    Hide(true);
}

void ScratchOffItem::WriteColors() {
    if (MeshFilter* filter = meshFilter.get())
        if (Mesh* mesh = filter->mesh()) mesh->SetColors(meshColors);
}

// Makes the card reusable: it restores the coating, forgets the earlier touch and undoes the grey
// left by Disable. The colours reach the mesh only through WriteColors.
void ScratchOffItem::Show() {
    UIButton::Show();
    std::fill(meshColors.begin(), meshColors.end(), kIntact);
    isScratching = false;
    SetMaterialColor(rend.get(), kIntact);
    WriteColors();
}

// No press origin: a finger that lands beside the card and slides onto it scratches it.
Routine ScratchOffItem::HandleInput() {
    co_await WaitForSecondsRealtime(0.2f);  // whatever the time scale does meanwhile
    // Limits the ray to the card's own layer: layer 5 gives 1 << 5 = 32. Masking with 31 keeps the
    // shift within the integer's width.
    const int mask = static_cast<int>(1u << static_cast<unsigned>(gameObject()->layer() & 31));
    bool wasDown = false;
    while (true) {
        const bool down = Inputx::InputDown();
        if (down) {
            Camera* camera = raycastCamera_.get();
            RaycastHit hit;
            const bool found = camera && Physics::Raycast(camera->ScreenPointToRay(Inputx::InputPosition(0)), hit,
                                                          Mathf::Infinity, mask);
            Transform* hitTransform = found ? hit.transform() : nullptr;
            // A miss, another object in front on this layer or a lost camera all count as leaving
            // the card and end the stroke.
            if (hitTransform && hitTransform->gameObject() == gameObject())
                InputDown(hit);
            else if (clicking)
                InputUp(false);
        } else if (wasDown && clicking) {
            InputUp(true);
        }
        wasDown = down;
        co_await NextFrame{};
    }
}

void ScratchOffItem::InputDown(const RaycastHit& hit) {
    RewardScreen* screen = OptionalSingleton<RewardScreen>();
    if (!screen || !screen->RewardsPlaced()) return;  // nothing to uncover yet
    // The first touch commits the player to this card by locking the others. Show resets the flag,
    // so this happens once per opening.
    if (!isScratching) {
        screen->DisableOthers(this);
        isScratching = true;
    }
    Transform* meshTransform = meshFilter ? meshFilter->transform() : transform();
    // Vertices are local and the hit is in world space, so each is transformed first. Squared
    // distances are compared: 0.07 units gives 0.0049 and is scratched, 0.09 gives 0.0081 and is
    // not.
    for (size_t v = 0; v < vertices.size(); ++v)
        if ((hit.point - meshTransform->TransformPoint(vertices[v])).sqrMagnitude() < brushSize) meshColors[v] = kScratched;
    WriteColors();
    ScratchSound(Inputx::InputPosition(0));
    clicking = true;
}

void ScratchOffItem::ScratchSound(Vector3 pointer) {
    AudioSource* source = audioSource.get();
    if (!source) return;
    // Starts almost silent and records no position, so the next frame measures a speed of zero
    // instead of a jump.
    if (!source->isPlaying()) {
        source->volume = 0.01f;
        source->Play();
        return;
    }
    const Vector3 at{pointer.x, pointer.y, 0.0f};
    const float speed = lastPos == Vector3{} ? 0.0f : (at - lastPos).sqrMagnitude();
    // Speed is squared screen distance per frame. At a frame time of 0.02 s the average moves a
    // fifth of the way; an average of 6 gives volume 0.4 and a pitch clamped to 0.8.
    speedAve = Mathf::Lerp(speedAve, speed, Time::deltaTime * 10.0f);
    source->volume = std::clamp(speedAve / 15.0f, 0.05f, 0.8f);
    source->pitch = std::clamp(speedAve / 20.0f, 0.8f, 1.0f);
    lastPos = at;
}

void ScratchOffItem::StopSound() {
    if (AudioSource* source = audioSource.get()) source->Stop();
}

float ScratchOffItem::ScratchedFraction() const {
    if (meshColors.empty()) return 0.0f;
    // Testing red is enough, because a vertex is either fully white or all zero.
    const auto gone = std::count_if(meshColors.begin(), meshColors.end(), [](const Color& c) { return c.r < 0.01f; });
    return static_cast<float>(gone) / static_cast<float>(meshColors.size());
}

bool ScratchOffItem::FaceCleared() const {
    bool any = false;
    for (size_t k = 0; k < meshColors.size() && k < rim_.size(); ++k) {
        if (rim_[k]) continue;
        if (meshColors[k].r >= 0.01f) return false;
        // Requires at least one vertex inside the rim, so a mesh made only of rim vertices never
        // counts as clear.
        any = true;
    }
    return any;
}

// The argument is ignored: sliding off the card is judged like lifting the finger. Clearing the
// position keeps the next stroke from measuring its speed from this one's end.
void ScratchOffItem::InputUp(bool) {
    clicking = false;
    StopSound();
    lastPos = Vector3{};
    // The rim's vertices fade the coating out at the card's edge: a card clear inside them shows
    // its reward whole and counts, however much of the rim is left.
    if (ScratchedFraction() > 0.75f || FaceCleared())
        if (RewardScreen* screen = OptionalSingleton<RewardScreen>()) screen->Finished(this);
}

// Stops the input routine and the colliders but does not call Hide, so the card stays on screen in
// grey.
void ScratchOffItem::Disable() {
    SetMaterialColor(rend.get(), kScratchGrey);
    StopSound();
    StopRoutine("HandleInput");
    clicking = false;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    visible_ = false;
}

void ScratchOffItem::HidePlane() {
    if (Renderer* r = rend.get()) r->SetEnabled(false);
}

}  // namespace cs
