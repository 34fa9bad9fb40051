/*
 * Resets the height to 0.01 in LateUpdate, after the frame's Update movement, and keeps x and z.
 */
#include "players/PlayerRing.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerRing)

void PlayerRing::Describe(Fields<PlayerRing>& f) { f.Add("rend", &PlayerRing::rend); }

void PlayerRing::LateUpdate() {
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 0.01f, p.z});
}

}  // namespace cs
