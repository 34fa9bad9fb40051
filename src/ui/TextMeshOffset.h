#pragma once
#include "foundation/Script.h"

namespace cs {

class TextMesh;

/// Keeps its object beside the right end of a label, vertically centred on it.
class TextMeshOffset : public Script {
    CS_COMPONENT(TextMeshOffset, Script)
public:
    static void Describe(Fields<TextMeshOffset>& f);

    Ref<TextMesh> parent;
    /// In the label's own directions (turned by its rotation, not scaled).
    Vector3 offset;
    /// Also place it at the start step.
    bool immediately = false;

    void Start() override;
    void LateUpdate() override { Place(); }

private:
    void Place();
};

}  // namespace cs
