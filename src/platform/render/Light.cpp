/*
 * Keeps the render module's set of lights in step with the components: enabling a light adds it
 * and disabling takes it out, while Describe names the fields it exposes.
 */
#include "platform/render/Light.h"

#include "platform/content/Register.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"

namespace cs {

template <>
struct EnumNames<LightType> {
    static constexpr EnumName<LightType> values[] = {
        {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};
};

void Light::Describe(Fields<Light>& f) {
    f.Add("lightType", &Light::type);  // "type" names the component
    f.Add("color", &Light::color);
    f.Add("intensity", &Light::intensity);
    f.Add("range", &Light::range);
    f.Add("spotAngle", &Light::spotAngle);
    f.Add("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() { RenderModule::Get().AddLight(this); }
void Light::OnDisable() {
    // Without a current engine the module is not asked for, so a light disabled after the engine
    // has gone skips its removal.
    if (Engine::HasCurrent()) RenderModule::Get().RemoveLight(this);
}

CS_REGISTER_COMPONENT(Light)

// ---------------------------------------------------------------- settings

void RenderSettings::Reset() { WorldContext::Current().Get<PerWorld>() = {}; }
}  // namespace cs
