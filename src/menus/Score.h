#pragma once
// One row of a score table: the score, the player's name, an icon with its overlay and the
// editable text that lets the player rename the entry.
#include "platform/core/Object.h"

namespace cs {

template <class C>
class Fields;
class Renderer;
class TextMesh;
class UIEditableText;

struct Score {
    Ref<TextMesh> score;
    Ref<TextMesh> playerName;
    Ref<Renderer> icon;
    Ref<Renderer> iconOverlay;
    Ref<UIEditableText> editableText;

    static void Describe(Fields<Score>& f);
};

}  // namespace cs
