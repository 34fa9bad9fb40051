/*
 * Shows the UIButton found on the same object when the scene starts; an object without one is left
 * as it is.
 */
#include "online/ActiveGamesUI.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(ActiveGamesUI)

void ActiveGamesUI::Describe(Fields<ActiveGamesUI>& f) { f.Add("text", &ActiveGamesUI::text); }

void ActiveGamesUI::Start() {
    if (UIButton* button = gameObject()->GetComponent<UIButton>()) button->Show();
}

}  // namespace cs
