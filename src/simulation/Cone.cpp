/*
 * Drops a cone onto the court, may slide it back and forth, and fades it out when Die is called.
 * Start launches the fall, and the fall launches the sliding if moves is set, so the slide's end
 * points are measured from the landed position. The routines place the cone themselves and call
 * UpdateShadow after each step, as the shadow does not follow on its own. A player who touches the
 * cone is handed to the court manager's push and may be stunned.
 */
#include "simulation/Cone.h"

#include <vector>

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(Cone)

void Cone::Describe(Fields<Cone>& f) {
    f.Add("shadowTransform", &Cone::shadowTransform)
        .Add("appearClip", &Cone::appearClip)
        .Add("fallCurve", &Cone::fallCurve)
        .Add("moves", &Cone::moves);
}

void Cone::Awake() {
    // ShadowMat reads this renderer, so it has to be set first. Without a shadow transform it
    // stays empty, and ShadowMat returns null, which its callers check.
    shadowRenderer = shadowTransform ? shadowTransform->GetComponent<Renderer>() : nullptr;
    ShadowMat();  // takes the shadow's own material now
}

Material* Cone::ShadowMat() const { return shadowRenderer ? shadowRenderer->material() : nullptr; }

void Cone::Start() {
    if (AudioManager* audio = OptionalSingleton<AudioManager>(); audio && appearClip)
        audio->PlayClipAtPosition(appearClip, transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
    StartRoutine("FallHelper", FallHelper());
}

Routine Cone::FallHelper() {
    const Vector3 start = transform()->position();
    const Vector3 target{start.x, 0.15f, start.z};
    for (float t = 0.0f; t < 0.9f; t += Time::deltaTime) {
        // The unclamped blend lets fallCurve go past 1, which takes the cone below its target for
        // a moment, or come back up for a bounce; a clamped one would flatten that.
        transform()->SetPosition(Vector3::LerpUnclamped(start, target, fallCurve.Evaluate(t / 0.9f)));
        UpdateShadow();
        co_await NextFrame();
    }
    // The loop stops before drawing 0.9 seconds or later, so the exact resting place is set here,
    // whatever value the curve ends on.
    transform()->SetPosition(target);
    UpdateShadow();
    if (moves) StartRoutine("MoveHelper", MoveHelper(target));
}

Routine Cone::MoveHelper(Vector3 from) {
    // The far end is drawn once, 6 to 12 units along the cone's right, and kept for as long as it
    // slides.
    const Vector3 to = from + transform()->right() * Random::Range(6.0f, 12.0f);
    for (;;) {
        // Drawn anew for each round trip and used for both legs, so a trip of 0.9 takes about 1.8
        // seconds. The loop has no end of its own; DieHelper stops it by its routine name.
        const float length = Random::Range(0.8f, 1.0f);
        for (float t = 0.0f; t < length; t += Time::deltaTime) {
            transform()->SetPosition(Vector3x::Hermite(from, to, t / length));
            UpdateShadow();
            co_await NextFrame();
        }
        for (float t = 0.0f; t < length; t += Time::deltaTime) {
            transform()->SetPosition(Vector3x::Hermite(to, from, t / length));
            UpdateShadow();
            co_await NextFrame();
        }
    }
}

void Cone::UpdateShadow() {
    Transform* shadow = shadowTransform.get();
    if (!shadow) return;
    const Vector3 p = transform()->position();
    // A resting cone at 0.15 gives 0.0125, so its shadow is almost at its smallest and fully
    // opaque; both size and fade approach their other limit at height 12.
    const float h = Mathf::InverseLerp(0.0f, 12.0f, p.y);
    shadow->SetLocalScale(Vector3x::Berp(Vector3::one() * 1.2f, Vector3::one() * 2.0f, h));
    shadow->SetPosition({p.x, 0.1f, p.z});
    shadow->SetRotation(Quaternion::LookRotation(Vector3::up()));
    shadow->Rotate(Vector3{90.0f, 0.0f, 0.0f});
    if (Material* m = ShadowMat()) m->SetColor(Color::Lerp(Color::white(), {1, 1, 1, 0.5f}, h));
}

void Cone::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->layer() != Ball::kPlayerLayer) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    // The player to stun is the one PushPlayer returns for the cone's position, not one read from
    // the collider. There may be none, and ManageNetworkPlayer must also agree before the stun.
    Player* hit = court ? court->PushPlayer(transform()->position()) : nullptr;
    if (hit && hit->ManageNetworkPlayer()) hit->Stun(transform()->position());
}

void Cone::Die() { StartRoutine("DieHelper", DieHelper()); }

Routine Cone::DieHelper() {
    // Collisions go off first, so a cone that is fading out does not stun a player who runs
    // through it.
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetDetectCollisions(false);
    // The slide would otherwise go on setting the position each frame and fight the rise below.
    StopRoutine("MoveHelper");
    const Vector3 from = transform()->position();
    const Color shadowFrom = ShadowMat() ? ShadowMat()->color() : Color::white();
    // The pieces of the cone (body and tip, below its root) fade keeping their colours; the toon
    // program draws opaque, so for the fade they take the blended one.
    struct Piece {
        Ref<Renderer> renderer;
        Color color;
    };
    std::vector<Piece> pieces;
    Shader* blended = Shader::Find("Unlit/Transparent");
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        // The shadow is left out because it fades separately, from its own starting colour.
        if (r == shadowRenderer.get()) continue;
        Material* m = r->material();
        if (!m) continue;
        // The colour is saved before the shader changes, and the fade is worked out from this
        // saved value each frame. Scaling the current colour instead would compound and fade too
        // fast.
        pieces.push_back({r, m->color()});
        if (blended && !m->isTransparent()) m->SetShader(blended);
    }
    for (float t = 0.0f; t < 0.52f; t += Time::deltaTime) {
        // At 0.26 seconds k is 0.5: the cone has risen half a unit, and a piece that began with
        // alpha 0.8 is at 0.4.
        const float k = t / 0.52f;
        transform()->SetPosition(Vector3::Lerp(from, from + Vector3::up(), k));
        for (const Piece& piece : pieces)
            if (Renderer* r = piece.renderer.get())
                r->material()->SetColor({piece.color.r, piece.color.g, piece.color.b, piece.color.a * (1 - k)});
        UpdateShadow();
        // Must come after UpdateShadow, which sets the shadow's colour from the height and would
        // undo this fade.
        if (Material* m = ShadowMat()) m->SetColor(Color::Lerp(shadowFrom, {1, 1, 1, 0}, k));
        co_await NextFrame();
    }
    Destroy(gameObject());
}

}  // namespace cs
