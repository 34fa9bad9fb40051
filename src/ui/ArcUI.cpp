/*
 * Draws a ball's flight from a start point to an apex and throws a ball along it. LaunchVelocity
 * solves the flight for both the line and the throw. The line follows the start transform live,
 * while a throw and the drag bounds use the position saved in Start, so they agree as long as that
 * transform stays put. The visible flag turns a repeated Show or Hide into a no-op.
 */
#include "ui/ArcUI.h"

#include <cmath>

#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/FreeThrowBall.h"
#include "ui/FadeOut.h"

namespace cs {

CS_REGISTER_COMPONENT(ArcUI)

void ArcUI::Describe(Fields<ArcUI>& f) {
    f.Add("startTransform", &ArcUI::startTransform)
        .Add("swayTransform", &ArcUI::swayTransform)
        .Add("apogeeTransform", &ArcUI::apogeeTransform)
        .Add("throwCrumb", &ArcUI::throwCrumb)
        .Add("sections", &ArcUI::sections)
        .Add("apogeeXRange", &ArcUI::apogeeXRange)
        .Add("apogeeYRange", &ArcUI::apogeeYRange);
}

void ArcUI::Start() {
    // Kept as a positive magnitude: LaunchVelocity rejects zero or less, and Plot subtracts the
    // drop itself.
    gravity = std::abs(Physics::gravity().y);
    lineRenderer = GetComponent<LineRenderer>();
    // The default 25 sections give 15 vertices; Plot works out its point count by the same
    // formula, so change both together.
    if (lineRenderer) lineRenderer->SetVertexCount(static_cast<int>(static_cast<float>(sections) * 0.6f));
    if (startTransform) startPosition = startTransform->position();
    visible = true;  // so the hide below runs
    Hide(true);
}

void ArcUI::Update() {
    if (startTransform && apogeeTransform) Plot(startTransform->position(), apogeeTransform->position());
}

bool ArcUI::LaunchVelocity(const Vector3& start, const Vector3& apex, Vector3& v) const {
    const Vector3 d = apex - start;
    if (!(d.y > 0.0f) || !(gravity > 0.0f)) return false;  // no rise, no flight: nothing to divide by
    // Rising d.y against gravity takes t = sqrt(2 * d.y / gravity), and the upward speed that runs
    // out at that moment is t * gravity. A rise of 5 under gravity 10 gives t = 1 and an upward
    // speed of 10; the horizontal distance is spread evenly over t.
    const float t = std::sqrt(2.0f * d.y / gravity);
    v = Vector3(d.x, 0.0f, d.z) / t + Vector3::up() * (t * gravity);
    return true;
}

void ArcUI::Plot(const Vector3& start, const Vector3& apex) {
    LineRenderer* line = lineRenderer.get();
    Vector3 v;
    if (!line || !LaunchVelocity(start, apex, v)) return;
    const int points = static_cast<int>(static_cast<float>(sections) * 0.6f);
    for (int k = 0; k < points && k < line->positionCount(); ++k) {
        // Points lie 0.1 s of flight apart, so 15 of them cover the first 1.4 s, wherever the apex
        // falls.
        const float c = 0.1f * static_cast<float>(k);
        line->SetPosition(k, start + v * c - Vector3::up() * (c * c * gravity * 0.5f));
    }
}

void ArcUI::Show() {
    if (visible) return;
    if (startTransform && apogeeTransform) Plot(startTransform->position(), apogeeTransform->position());
    Utilityx::SetVisibility(transform(), true);
    visible = true;
}

void ArcUI::SwitchOff() {
    Utilityx::SetVisibility(transform(), false);
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
}

void ArcUI::Hide(bool immediately) {
    if (!visible) return;
    visible = false;
    StopRoutine("InputHelper");
    if (immediately)
        SwitchOff();
    else
        StartRoutine(HideHelper());
}

// The wait equals the fade length, so renderers and colliders go off only when the fade has had
// its time.
Routine ArcUI::HideHelper() {
    FadeOut::FadeOutTransform(transform(), 0.4f);
    co_await WaitForSeconds(0.4f);
    SwitchOff();
}

void ArcUI::Shoot() {
    throwCrumb.Play();
    BallManager* balls = BallManager::i();
    Ball* ball = balls ? balls->CreateBall(startPosition) : nullptr;
    Vector3 v;
    if (!ball || !apogeeTransform || !LaunchVelocity(startPosition, apogeeTransform->position(), v)) return;
    // A force applied for one physics step changes velocity by force * step / mass, so the factor
    // 50 yields exactly v when the step is 0.02 s.
    if (Rigidbody* body = ball->rigidbody()) body->AddForce(v * body->mass() * 50.0f);
    ball->gameObject()->AddComponent<FreeThrowBall>();
}

Routine ArcUI::InputHelper() {
    // A press already held when the routine starts is waited out, so it neither drags nor throws.
    co_await WaitWhile([] { return Inputx::InputDown(); });
    while (true) {
        co_await WaitUntil([] { return Inputx::InputDown(); });
        Vector3 last = Inputx::InputPosition(0);
        while (Inputx::InputDown()) {
            const Vector3 now = Inputx::InputPosition(0);
            if (Transform* sway = swayTransform.get()) {
                Vector3 p = sway->position();
                // A drag across the full screen width moves the point 16 units: 100 pixels on a
                // 1600 pixel screen move it by 1.
                p.x += (now.x - last.x) / static_cast<float>(Screen::width) * 16.0f;
                p.y += (now.y - last.y) / static_cast<float>(Screen::height) * 16.0f;
                p.x = Mathf::Clamp(p.x, startPosition.x + apogeeXRange.min, startPosition.x + apogeeXRange.max);
                p.y = Mathf::Clamp(p.y, startPosition.y + apogeeYRange.min, startPosition.y + apogeeYRange.max);
                p.z = startPosition.z;
                sway->SetPosition(p);
            }
            // Movement is measured frame to frame, so after a drag past a bound the point moves
            // back as soon as the drag reverses.
            last = now;
            co_await NextFrame{};
        }
        if (visible) Shoot();
        // Input is ignored for a quarter second after each release, which spaces out the throws.
        co_await WaitForSeconds(0.25f);
    }
}

}  // namespace cs
