/*
 * Places an object beside a label, at the greatest x of its renderer's bounds plus an offset;
 * Start does this only if immediately is set.
 */
#include "ui/TextMeshOffset.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(TextMeshOffset)

void TextMeshOffset::Describe(Fields<TextMeshOffset>& f) {
    f.Add("parent", &TextMeshOffset::parent).Add("offset", &TextMeshOffset::offset).Add("immediately", &TextMeshOffset::immediately);
}

void TextMeshOffset::Start() {
    if (immediately) Place();
}

void TextMeshOffset::Place() {
    TextMesh* label = parent.get();
    Renderer* r = label ? label->renderer() : nullptr;
    if (!r) return;
    const Bounds b = r->bounds();
    // The offset turns with the label. For an unrotated label ending at x 5, an offset of 0.5 in x
    // gives 5.5.
    const Vector3 wanted = Vector3(b.max().x, b.center.y, b.center.z) + label->transform()->rotation() * offset;
    if (wanted != transform()->position()) transform()->SetPosition(wanted);
}

}  // namespace cs
