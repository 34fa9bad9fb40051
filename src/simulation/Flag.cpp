/*
 * Switches the flag's own material to an unlit texture shader at quality level 1 or lower, and
 * leaves it alone at higher levels.
 */
#include "simulation/Flag.h"

#include "platform/content/Register.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace cs {

CS_REGISTER_COMPONENT(Flag)

void Flag::Start() {
    if (QualitySettings::GetQualityLevel() > 1) return;
    if (Renderer* r = GetComponent<Renderer>()) r->material()->SetShader(Shader::Find("Unlit/Texture"));
}

}  // namespace cs
