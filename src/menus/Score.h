#pragma once
// One row of a score table.
#include "platform/core/Object.h"

namespace cs {

class Renderer;
class TextMesh;
class UIEditableText;

struct Score {
    Ref<TextMesh> score;
    Ref<TextMesh> playerName;
    Ref<Renderer> icon;
    Ref<Renderer> iconOverlay;
    Ref<UIEditableText> editableText;
};

}  // namespace cs
