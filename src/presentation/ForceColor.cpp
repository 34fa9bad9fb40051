/*
 * Finds the renderer once on waking, then at each late update compares its material's colour with
 * col and writes it on a difference.
 */
#include "presentation/ForceColor.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(ForceColor)

void ForceColor::Describe(Fields<ForceColor>& f) { f.Add("col", &ForceColor::col); }

void ForceColor::Awake() { renderer_ = GetComponent<Renderer>(); }

void ForceColor::LateUpdate() {
    Renderer* r = renderer_.get();
    if (!r) return;
    Material* m = r->material();
    if (m->color() != col) m->SetColor(col);
}

}  // namespace cs
