/*
 * Moves the object's local height along a sine of scene time, measured from the position saved in
 * Awake, which OnDisable puts back.
 */
#include "foundation/Bobber.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(Bobber)

namespace {
/// Scaled time since the current scene was loaded.
float BobberSceneTime() { return static_cast<float>(Time::timeSinceLevelLoad); }
}  // namespace

void Bobber::Describe(Fields<Bobber>& f) { f.Add("speed", &Bobber::speed).Add("height", &Bobber::height); }

void Bobber::Awake() { startPos = transform()->localPosition(); }

void Bobber::Update() {
    const Vector3 p = transform()->localPosition();
    // The sine plus 1 runs from 0 to 2, so height 1 gives an offset of 0 to 0.02. Current x and z
    // are kept, so other code may move those.
    transform()->SetLocalPosition({p.x, startPos.y + (std::sin(BobberSceneTime() * speed) + 1.0f) * height * 0.01f, p.z});
}

// Restores x and z too, dropping sideways moves made since Awake.
void Bobber::OnDisable() { transform()->SetLocalPosition(startPos); }

}  // namespace cs
