#include "ui/TextMeshWrapper.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(TextMeshWrapper)

void TextMeshWrapper::Describe(Fields<TextMeshWrapper>& f) { f.Add("lineLength", &TextMeshWrapper::lineLength); }

void TextMeshWrapper::WrapText() {
    textMesh = GetComponent<TextMesh>();
    if (TextMesh* t = textMesh.get()) t->SetText(Wrap(t->text(), lineLength));
}

std::string TextMeshWrapper::Wrap(std::string text, int lineLength) {
    for (int removed = 0; removed < 1000; ++removed) {
        const size_t at = text.find('\n');
        if (at == std::string::npos) break;
        text.erase(at, 1);
    }
    if (lineLength < 1) return text;
    const size_t step = static_cast<size_t>(lineLength);
    size_t lineStart = 0;  // the current line's first character (the space after a break)
    for (size_t a = step; a < text.size(); a += step) {
        size_t i = text.rfind(' ', a);
        if (i == std::string::npos || i <= lineStart) {
            // The word at the start of this line runs past the line: break after it instead, never
            // again in front of the space that already begins the line.
            i = text.find(' ', a);
            if (i == std::string::npos) break;
        }
        text.insert(i, 1, '\n');
        lineStart = i + 1;
        a = i;
    }
    return text;
}

}  // namespace cs
