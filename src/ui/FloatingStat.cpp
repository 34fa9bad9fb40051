/*
 * Registers a component that only holds references to two texts and an icon renderer, and names
 * them as fields in Describe.
 */
#include "ui/FloatingStat.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingStat)

void FloatingStat::Describe(Fields<FloatingStat>& f) {
    f.Add("leftItem", &FloatingStat::leftItem).Add("rightItem", &FloatingStat::rightItem).Add("iconRenderer", &FloatingStat::iconRenderer);
}

}  // namespace cs
