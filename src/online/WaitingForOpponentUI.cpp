/*
 * Shows or hides the marker by switching the Renderer beside it; an object with no Renderer is
 * left as it is.
 */
#include "online/WaitingForOpponentUI.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(WaitingForOpponentUI)

void WaitingForOpponentUI::Show() {
    if (Renderer* r = gameObject()->GetComponent<Renderer>()) r->SetEnabled(true);
}

void WaitingForOpponentUI::Hide() {
    if (Renderer* r = gameObject()->GetComponent<Renderer>()) r->SetEnabled(false);
}

}  // namespace cs
