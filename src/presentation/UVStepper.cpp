/*
 * Shifts a material's texture offset by a fixed step after each delay. Start settles which
 * material is used before it launches StepHelper, which reads the starting offset from it and then
 * loops without end.
 */
#include "presentation/UVStepper.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace cs {

CS_REGISTER_COMPONENT(UVStepper)

namespace {
float WrapStep01(float x) {
    const float w = x - std::floor(x);
    // For a tiny negative x the subtraction can round to exactly 1, which is turned into 0 to stay
    // below 1.
    return w < 1.0f ? w : 0.0f;
}
}  // namespace

void UVStepper::UVScroll::Describe(Fields<UVScroll>& f) {
    f.Add("useRendererMaterial", &UVScroll::useRendererMaterial)
        .Add("material", &UVScroll::material)
        .Add("textureName", &UVScroll::textureName)
        .Add("step", &UVScroll::step)
        .Add("delay", &UVScroll::delay);
}

void UVStepper::Describe(Fields<UVStepper>& f) { f.Add("scroller", &UVStepper::scroller); }

void UVStepper::Start() {
    if (scroller.useRendererMaterial) {
        Renderer* r = GetComponent<Renderer>();
        const auto& own = r ? r->materials() : std::vector<std::shared_ptr<Material>>{};
        // Without a renderer or materials this is null, and the routine runs without effect.
        scroller.material = own.empty() ? nullptr : own.front();
    }
    StartRoutine("StepHelper", StepHelper());
}

Routine UVStepper::StepHelper() {
    const int id = Shader::PropertyToID(scroller.textureName);
    // Read once; after that the local value is the master, so an offset set elsewhere is
    // overwritten at the next step.
    Vector2 offset = scroller.material ? scroller.material->GetTextureOffset(id) : Vector2{};
    for (;;) {
        co_await WaitForSeconds(scroller.delay);
        offset = {WrapStep01(offset.x + scroller.step.x), WrapStep01(offset.y + scroller.step.y)};
        if (Material* m = scroller.material.get()) m->SetTextureOffset(id, offset);
    }
}

}  // namespace cs
