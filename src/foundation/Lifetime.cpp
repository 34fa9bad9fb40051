/*
 * Holds small components that destroy, place or replace objects. Most act on their own object in
 * Awake, Start or Update; respawner instead watches another object, saving its pose at Start and
 * using that pose whenever a replacement is needed.
 */
#include "foundation/AutoDestroy.h"
#include "foundation/AutoDestroyNoChildren.h"
#include "foundation/AutoZeroYPosition.h"
#include "foundation/CaptureScreenshot.h"
#include "foundation/DestroyObj.h"
#include "foundation/ExpandBounds.h"
#include "foundation/InertComponents.h"
#include "foundation/respawner.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoDestroy)
CS_REGISTER_COMPONENT(AutoDestroyNoChildren)
CS_REGISTER_COMPONENT(DestroyObj)
CS_REGISTER_COMPONENT(ExpandBounds)
CS_REGISTER_COMPONENT(AutoZeroYPosition)
CS_REGISTER_COMPONENT(respawner)
CS_REGISTER_COMPONENT(CaptureScreenshot)
CS_REGISTER_COMPONENT(DebugCamera)
CS_REGISTER_COMPONENT(DragTransform)
CS_REGISTER_COMPONENT(NetInstantiateHack)
CS_REGISTER_COMPONENT(iCloudMigrator)
CS_REGISTER_COMPONENT(AutoLeveler)

void AutoDestroy::Update() {
    // Without an isClipPlaying function the object is left alone.
    if (isClipPlaying && !isClipPlaying(gameObject())) Destroy(gameObject());
}

// An object that has no children at its first Update is destroyed at once.
void AutoDestroyNoChildren::Update() {
    if (transform()->childCount() == 0) Destroy(gameObject());
}

void DestroyObj::Describe(Fields<DestroyObj>& f) { f.Add("timer", &DestroyObj::timer); }

void DestroyObj::Update() {
    // Scaled time means that a time scale of 0 holds the countdown, and a timer starting at 0 or
    // below ends on the first Update.
    timer -= Time::deltaTime;
    if (timer <= 0.0f) Destroy(gameObject());
}

void ExpandBounds::Describe(Fields<ExpandBounds>& f) { f.Add("scaleVector", &ExpandBounds::scaleVector); }

void ExpandBounds::Start() {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh() : nullptr;  // the object's own copy
    if (!mesh) return;
    Bounds b = mesh->bounds();
    // Adding half of scaleVector to the half sizes makes the full size grow by exactly
    // scaleVector.
    b.extents += scaleVector * 0.5f;
    mesh->SetBounds(b);
}

void AutoZeroYPosition::Awake() {
    const Vector3 p = transform()->position();
    // The world height becomes 0.01, not 0, while x and z are kept.
    transform()->SetPosition({p.x, 0.01f, p.z});
}

void respawner::Describe(Fields<respawner>& f) { f.Add("target", &respawner::target).Add("replace", &respawner::replace); }

void respawner::Start() {
    GameObject* t = target.get();
    if (!t) {
        Log::Error("respawner on " + gameObject()->name() + " has no target");
        return;
    }
    // The pose is saved now because it can no longer be read once the target is gone. Replacements
    // appear here even if the target has moved since.
    posBuffer = t->transform()->position();
    rotBuffer = t->transform()->rotation();
}

void respawner::Update() {
    if (target || !replace) return;
    // The new object becomes the target, so its own loss triggers the next replacement; without
    // this assignment one would be created on every frame.
    target = Instantiate(replace.get(), posBuffer, rotBuffer);
}

void CaptureScreenshot::Describe(Fields<CaptureScreenshot>& f) {
    f.Add("fileName", &CaptureScreenshot::fileName).Add("upscaleFactor", &CaptureScreenshot::upscaleFactor);
}

}  // namespace cs
