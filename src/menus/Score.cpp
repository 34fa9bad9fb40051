/*
 * Binds the references of one score-table row to the keys that content fills them by; the row has
 * no behaviour itself.
 */
#include "menus/Score.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/UIEditableText.h"

namespace cs {

void Score::Describe(Fields<Score>& f) {
    f.Add("score", &Score::score)
        .Add("playerName", &Score::playerName)
        .Add("icon", &Score::icon)
        .Add("iconOverlay", &Score::iconOverlay)
        .Add("editableText", &Score::editableText);
}

}  // namespace cs
