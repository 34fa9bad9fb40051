/*
 * Switches off the label's renderer in Awake and leaves its object active; a missing text or
 * renderer is ignored.
 */
#include "players/PlayerName.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerName)

void PlayerName::Describe(Fields<PlayerName>& f) { f.Add("text", &PlayerName::text); }

void PlayerName::Awake() {
    if (TextMesh* t = text.get())
        if (Renderer* r = t->gameObject()->GetComponent<Renderer>()) r->SetEnabled(false);
}

}  // namespace cs
