#pragma once
#include <string>

#include "foundation/Script.h"

namespace cs {

class TextMesh;

/// Pushes its text to the text component on its object after a frame in which it changed.
class UIText : public Script {
    CS_COMPONENT(UIText, Script)
public:
    static void Describe(Fields<UIText>& f);

    Ref<TextMesh> textMesh;
    std::string text;
    bool textDirty = true;

    const std::string& Text() const { return text; }
    /// Stores the value and marks it for writing only when it differs.
    void Text(const std::string& value);
    void Show();
    void Hide();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace cs
