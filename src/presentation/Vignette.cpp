/*
 * Controls an overlay quad and the camera on its parent object. Awake looks both up, and
 * LateUpdate keeps the quad's width matched to the camera. Show, SetOpacity and Hide do nothing
 * but log if either is missing, while Fade runs a routine that calls SetOpacity once per frame.
 */
#include "presentation/Vignette.h"

#include <string>

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(Vignette)

void Vignette::Describe(Fields<Vignette>& f) {
    f.Add("textures", &Vignette::textures).Add("vignetteMat", &Vignette::vignetteMat);
}

void Vignette::Awake() {
    Transform* parent = transform()->parent();
    vignetteCamera = parent ? parent->gameObject()->GetComponent<Camera>() : nullptr;
    rend = GetComponent<Renderer>();
    // The quad's own material, made with the scene rather than at the first dunk.
    if (Renderer* r = rend.get()) r->material();
    Fit();
}

void Vignette::LateUpdate() { Fit(); }

void Vignette::Fit() {
    Camera* cam = vignetteCamera.get();
    if (!cam) return;
    const Vector3 scale = transform()->localScale();
    // Written only when the aspect has changed, for example a scale.x of 1.78 for a 16:9 view.
    if (scale.x != cam->aspect()) transform()->SetLocalScale({cam->aspect(), scale.y, scale.z});
}

// Both parts are tested separately so that each missing one is logged. The suffix shows the
// caller: "1" for Show, "2" for SetOpacity, none for Hide.
bool Vignette::HasParts(const char* suffix) const {
    if (!rend) Log::Error(std::string("rend is null") + suffix);
    if (!vignetteCamera) Log::Error(std::string("vignetteCamera is null") + suffix);
    return rend && vignetteCamera;
}

void Vignette::Show(int tex) {
    if (!HasParts("1")) return;
    Fit();
    vignetteCamera->SetEnabled(true);
    rend->SetEnabled(true);
    // Brings back full opacity after an earlier fade.
    Utilityx::SetColor(transform(), Color::white());
    // A bad index keeps the previous texture, with the overlay already switched on.
    if (tex < 0 || tex >= static_cast<int>(textures.size())) {
        Log::Error("Vignette: no texture " + std::to_string(tex));
        return;
    }
    rend->material()->SetMainTexture(textures[static_cast<size_t>(tex)]);
}

void Vignette::SetOpacity(float opacity) {
    if (!HasParts("2")) return;
    rend->material()->SetColor(Color(1, 1, 1, opacity));
}

void Vignette::Hide() {
    if (!HasParts("")) return;
    rend->SetEnabled(false);
    vignetteCamera->SetEnabled(false);
}

void Vignette::Fade(float startOpacity, float targetOpacity, float length) {
    StartRoutine("FadeHelper", FadeHelper(startOpacity, targetOpacity, length));
}

Routine Vignette::FadeHelper(float startOpacity, float targetOpacity, float length) {
    // Only the renderer is enabled here; the camera stays as Show or Hide left it.
    if (Renderer* r = rend.get()) r->SetEnabled(true);
    float timer = 0.0f;
    while (timer < length) {
        SetOpacity(Mathfx::Hermite(startOpacity, targetOpacity, timer / length));
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
    // The loop stops short of a fraction of 1, so this sets the exact end value. With a length of
    // 0 or less it is the only step.
    SetOpacity(targetOpacity);
}

}  // namespace cs
