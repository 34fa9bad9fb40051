/*
 * Pins the prop to the title character's right hand by rewriting its position and rotation in each
 * LateUpdate. The two routines are independent endless loops, one moving the prop and one emitting
 * particles.
 */
#include "menus/Boombox.h"

#include <cmath>

#include "foundation/Mathfx.h"
#include "menus/TitleManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(Boombox)

void Boombox::Describe(Fields<Boombox>& f) {
    f.Add("particleSystems", &Boombox::particleSystems).Add("shadowTransform", &Boombox::shadowTransform).Optional();  // shadowTransform: nothing reads it
}

void Boombox::Messages(MessageMap<Boombox>& m) { m.On<&Boombox::Pressed>("Pressed"); }

void Boombox::LateUpdate() {
    TitleManager* title = OptionalSingleton<TitleManager>();
    Player* character = title ? title->TitlePlayer() : nullptr;
    const Animator* animator = character ? character->animator.get() : nullptr;
    const Transform* hand = animator ? animator->GetBoneTransform(HumanBodyBones::RightHand) : nullptr;
    // The chain above gives null when the title manager, its player, the animator or the bone is
    // absent, and the prop then stays where it is.
    if (!hand) return;
    Transform* t = transform();
    // The offsets use the prop's right and forward as they stand before the rotation is set below,
    // so swapping the two calls would change the result.
    t->SetPosition(hand->position() + t->right() * -0.1f + t->forward() * 0.3f + Vector3::up() * 0.2f);
    t->SetRotation(hand->rotation() * Quaternion::Euler(320.0f, 250.0f, 200.0f));
}

Routine Boombox::BounceHelper() {
    const Vector3 start = transform()->position();
    for (;;) {
        // Wraps level time into 0 to 0.5: at 1.3 seconds the fraction is 0.3. Only that first part
        // of the bounce curve is used.
        const float fraction = std::fmod(static_cast<float>(Time::timeSinceLevelLoad), 0.5f);
        // Measured from the saved start, so the height does not build up from frame to frame.
        transform()->SetPosition(start + Vector3::up() * Mathfx::Bounce(0.12f, 0.0f, fraction));
        co_await NextFrame();
    }
}

Routine Boombox::ParticleHelper() {
    for (;;) {
        for (const Ref<ParticleSystem>& p : particleSystems)
            if (ParticleSystem* live = p.get()) live->Emit(2);
        co_await WaitForSeconds(0.5f);
    }
}

}  // namespace cs
