#pragma once
#include <memory>
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace cs {

/// Moves a texture's offset in fixed steps at a fixed interval of game time.
class UVStepper : public Behaviour {
    CS_COMPONENT(UVStepper, Behaviour)
public:
    /// The stepping settings.
    struct UVScroll {
        static void Describe(Fields<UVScroll>& f);
        /// Take the material from the object's renderer at start.
        bool useRendererMaterial = true;
        /// The material to step (replaced at start when useRendererMaterial).
        std::shared_ptr<Material> material;
        /// The texture property whose offset is stepped.
        std::string textureName = "_MainTex";
        /// Offset added per step.
        Vector2 step;
        /// Seconds of game time between steps.
        float delay = 0.0f;
    };
    static void Describe(Fields<UVStepper>& f);

    UVScroll scroller;

    void Start() override;

private:
    Routine StepHelper();
};

}  // namespace cs
