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
    if (Engine::HasCurrent()) RenderModule::Get().RemoveLight(this);
}

CS_REGISTER_COMPONENT(Light)

// ---------------------------------------------------------------- settings

void RenderSettings::Reset() { WorldContext::Current().Get<PerWorld>() = {}; }

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> l = {
        {"Fastest", 0, false, 0, 0}, {"Fast", 0, false, 0, 0},      {"Simple", 1, false, 0, 1},
        {"Good", 2, false, 0, 1},    {"Beautiful", 3, true, 2, 1}, {"Fantastic", 4, true, 4, 1},
    };
    return l;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : levels()) n.push_back(l.name);
    return n;
}

void QualitySettings::SetQualityLevel(int level) {
    PerWorld& q = WorldContext::Current().Get<PerWorld>();
    q.level = std::clamp(level, 0, static_cast<int>(levels().size()) - 1);
    q.pixelLightCount = levels()[static_cast<size_t>(q.level)].pixelLightCount;
}

void QualitySettings::Reset() { SetQualityLevel(3); }

}  // namespace cs
