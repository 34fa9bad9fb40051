/*
 * Enlarges the bounds stored in the mesh once, at Start, and does nothing without a mesh.
 */
#include "foundation/ExpandBounds.h"

#include "platform/content/Register.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace cs {

CS_REGISTER_COMPONENT(ExpandBounds)

void ExpandBounds::Describe(Fields<ExpandBounds>& f) { f.Add("scaleVector", &ExpandBounds::scaleVector); }

void ExpandBounds::Start() {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh() : nullptr;  // the object's own copy
    if (!mesh) return;
    Bounds b = mesh->bounds();
    // Extents are half sizes: a scaleVector of (2, 0, 0) adds 1 on each side, making the box 2
    // wider about the same centre.
    b.extents += scaleVector * 0.5f;
    mesh->SetBounds(b);
}

}  // namespace cs
