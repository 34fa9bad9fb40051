#pragma once
#include "foundation/Script.h"

namespace cs {

class TextMesh;

/// As TextMeshAutoSizer, measuring the renderer of a text component's object.
class TextMeshAutoSizer2 : public Script {
    CS_COMPONENT(TextMeshAutoSizer2, Script)
public:
    static void Describe(Fields<TextMeshAutoSizer2>& f);

    Ref<TextMesh> textMesh;
    float multiplier = 1.0f;

    void Update() override;
};

}  // namespace cs
