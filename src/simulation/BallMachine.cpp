/*
 * Runs a ball-firing prop from one coroutine that lasts as long as the object. It waits for the
 * ball pool to fill, copies the current ball's material onto the display balls, then waits for the
 * game to start. From there it loops: pause, swing the barrel to a random angle, take a ball from
 * BallManager and shoot it. The end-of-game event destroys the whole object, which ends the loop.
 */
#include "simulation/BallMachine.h"

#include "foundation/Mathfx.h"
#include "modes/GameManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(BallMachine)

void BallMachine::Describe(Fields<BallMachine>& f) {
    f.Add("fireTransform", &BallMachine::fireTransform)
        .Add("shootTransform", &BallMachine::shootTransform)
        .Add("topTransform", &BallMachine::topTransform)
        .Add("bottomTransform", &BallMachine::bottomTransform)
        .Add("ballsTransform", &BallMachine::ballsTransform)
        .Add("fireClips", &BallMachine::fireClips);
}

void BallMachine::OnEnable() {
    endGame_ = Subscription(GameManager::endGameEvent, [this](EndGameType) { Destroy(gameObject()); });
}

// The callback captures this, so the subscription must not outlive the enabled component.
void BallMachine::OnDisable() { endGame_.Reset(); }

void BallMachine::Start() { StartRoutine(MachineHelper()); }

// The decorative balls wear the current ball, which the pool knows once it has been built.
void BallMachine::DressBalls() {
    BallManager* pool = OptionalSingleton<BallManager>();
    std::shared_ptr<Material> mat = pool ? pool->CurrentBallMat() : nullptr;
    Transform* parent = ballsTransform.get();
    if (!mat || !parent) return;
    // Inactive children are dressed too, and the material is shared rather than copied for each
    // renderer.
    for (Transform* child : parent->children())
        for (Renderer* r : child->gameObject()->GetComponentsInChildren<Renderer>(true)) r->SetSharedMaterial(mat);
}

Routine BallMachine::MachineHelper() {
    co_await WaitUntil([] {
        BallManager* pool = OptionalSingleton<BallManager>();
        // A scene without a pool ends the wait as well; DressBalls then returns without changing
        // anything.
        return !pool || !pool->Balls().empty();
    });
    DressBalls();
    co_await WaitUntil([] {
        CourtManager* court = OptionalSingleton<CourtManager>();
        return court && court->GameOn();
    });
    for (;;) {
        co_await WaitForSeconds(4.0f);
        // Waits for the swing to finish before firing. With 4 s of pause and about 1 s of turning,
        // a shot leaves roughly every 5 s.
        co_await StartRoutine(Turn());
        Fire();
    }
}

Routine BallMachine::Turn() {
    Transform* barrel = fireTransform.get();
    if (!barrel || !topTransform || !bottomTransform) co_return;
    const Quaternion from = barrel->rotation();
    // The random blend picks any angle between the extremes: 0 gives the top rotation, 1 the
    // bottom one.
    const Quaternion to = Quaternion::Slerp(topTransform->rotation(), bottomTransform->rotation(), Random::value());
    for (float t = 0.0f; t < 1.0f; t += Time::deltaTime) {
        // Tested every frame because the barrel may be destroyed while the routine is suspended.
        if (fireTransform) fireTransform->SetRotation(Quaternion::Slerp(from, to, Mathfx::Hermite(0.0f, 1.0f, t)));
        co_await NextFrame();
    }
}

void BallMachine::Fire() {
    BallManager* pool = OptionalSingleton<BallManager>();
    CourtManager* court = OptionalSingleton<CourtManager>();
    // Without a muzzle point the ball starts at the machine's own position.
    Transform* muzzle = shootTransform ? shootTransform.get() : transform();
    Ball* ball = pool ? pool->CreateBall(muzzle->position()) : nullptr;
    if (!fireClips.empty())
        if (AudioManager* audio = OptionalSingleton<AudioManager>())
            audio->PlayClipAtPosition(fireClips[static_cast<size_t>(Random::Range(0, static_cast<int>(fireClips.size())))],
                                      transform()->position(), 1.0f, Random::Range(0.8f, 1.1f));
    if (!ball || !court) return;
    // Range yields 0 or 1, so half the shots are misses; makes pass 0 as percentOff.
    const bool miss = Random::Range(0, 2) == 1;
    ball->Shoot(court->RightBasket(), !miss, miss ? Random::Range(0.0f, 1.0f) : 0.0f);
}

}  // namespace cs
