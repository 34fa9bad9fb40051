#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

/// A light. The first enabled directional light shades lit materials (it shines along +z of its
/// object); so do up to 4 point lights (as many as QualitySettings::pixelLightCount allows, the
/// nearest to the camera first), fading to nothing at their range.
class Light : public Behaviour {
    CS_COMPONENT(Light, Behaviour)
public:
    static void Describe(Fields<Light>& f);
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    int cullingMask = -1;
    LightRenderMode renderMode = LightRenderMode::Auto;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
