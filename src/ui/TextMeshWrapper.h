#pragma once
#include <string>

#include "foundation/Script.h"

namespace cs {

class TextMesh;

/// Re-wraps its label at word boundaries: a line break goes in front of the last space before each
/// lineLength characters; a word longer than a line gets a line of its own.
class TextMeshWrapper : public Script {
    CS_COMPONENT(TextMeshWrapper, Script)
public:
    static void Describe(Fields<TextMeshWrapper>& f);

    int lineLength = 15;
    Ref<TextMesh> textMesh;

    void OnEnable() override { WrapText(); }
    void Start() override { WrapText(); }
    void WrapText();

    /// The wrapped form of text (line breaks removed first, at most 1000).
    static std::string Wrap(std::string text, int lineLength);
};

}  // namespace cs
