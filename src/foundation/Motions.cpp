/*
 * Runs seven small components that move, turn or scale their own object every frame. Jitter,
 * Bobber and the two sways compute their motion directly from SceneTime, so errors do not build
 * up, while Shake, Rotator and Pulse carry state from one frame to the next. Those that need a
 * rest pose record it in Awake, Start or OnEnable before their updates use it. Shake, Pulse and
 * Bobber also put that pose back when disabled.
 */
#include "foundation/Bobber.h"
#include "foundation/Jitter.h"
#include "foundation/Mathfx.h"
#include "foundation/Pulse.h"
#include "foundation/Rotator.h"
#include "foundation/Shake.h"
#include "foundation/SmoothNoise.h"
#include "foundation/SwayPosition.h"
#include "foundation/SwayRotation.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(Shake)
CS_REGISTER_COMPONENT(Rotator)
CS_REGISTER_COMPONENT(Pulse)
CS_REGISTER_COMPONENT(Jitter)
CS_REGISTER_COMPONENT(Bobber)
CS_REGISTER_COMPONENT(SwayPosition)
CS_REGISTER_COMPONENT(SwayRotation)

namespace {
/// Scaled time since the current scene was loaded.
float SceneTime() { return static_cast<float>(Time::timeSinceLevelLoad); }
}  // namespace

// ---------------------------------------------------------------- Shake

void Shake::Describe(Fields<Shake>& f) {
    f.Add("startShakeAmount", &Shake::startShakeAmount)
        .Add("quellRate", &Shake::quellRate)
        .Add("noiseSpeed", &Shake::noiseSpeed)
        .Within(-SmoothNoise::kMaxSpeed, SmoothNoise::kMaxSpeed)
        .Add("angularRange", &Shake::angularRange)
        .Add("magnitude", &Shake::magnitude);
}

void Shake::ShakeChildren(Transform* trans, float startShake) {
    if (!trans) return;
    // Reaches direct children only. Start adds startShakeAmount to magnitude, so the amount has to
    // be set before the new component starts.
    for (Transform* child : trans->children()) child->gameObject()->AddComponent<Shake>()->startShakeAmount = startShake;
}

void Shake::Start() {
    startLocalRotation = transform()->localRotation();
    magnitude += startShakeAmount;
}

void Shake::LateUpdate() {
    // Aims below zero because easing towards 0 itself would only creep closer; crossing zero is
    // what ends the shake.
    magnitude = Mathf::Lerp(magnitude, -0.1f, Time::deltaTime * quellRate);
    if (magnitude < 0.0f) {
        // Zero magnitude makes the angles below zero, so the last pass leaves the object at its
        // starting rotation.
        magnitude = 0.0f;
        Destroy(this);
    }
    const Vector3 noise = SmoothNoise::Value(noiseSpeed) - Vector3(0.5f, 0.5f, 0.5f);
    // Centred noise times twice the magnitude gives a swing to both sides: with noise at 1,
    // angularRange 10 and magnitude 0.5, the angle is 0.5 * 10 * 1 = 5 degrees.
    const Vector3 angles = Vector3::Scale(noise, angularRange * (2.0f * magnitude));
    // Going back to the start first keeps the noise from accumulating over frames.
    transform()->SetLocalRotation(startLocalRotation);
    transform()->Rotate(angles, Space::Self);
}

void Shake::OnDisable() { transform()->SetLocalRotation(startLocalRotation); }

// ---------------------------------------------------------------- Rotator

void Rotator::Describe(Fields<Rotator>& f) {
    f.Add("maxAngle", &Rotator::maxAngle)
        .Add("speed", &Rotator::speed)
        .Add("rotateXAxis", &Rotator::rotateXAxis)
        .Add("rotateYAxis", &Rotator::rotateYAxis)
        .Add("rotateZAxis", &Rotator::rotateZAxis);
}

void Rotator::Awake() { startRot = transform()->localEulerAngles(); }

void Rotator::Update() {
    const Vector3 current = transform()->localEulerAngles();
    const bool axes[3] = {rotateXAxis, rotateYAxis, rotateZAxis};
    for (int a = 0; a < 3; ++a) {
        if (!axes[a]) continue;
        // DeltaAngle takes the short way round, so a start of 350 and a current angle of 10 give
        // 20, not -340. It never exceeds 180, so a maxAngle of 180 or more lets the object spin
        // without turning back.
        const float d = Mathf::DeltaAngle(startRot[a], current[a]);
        // Sets the sign by side instead of flipping it, so several frames spent past the limit
        // cannot reverse the direction again. The axes share one speed, so a limit reached on one
        // turns them all.
        if (d > maxAngle) speed = -std::fabs(speed);
        if (d < -maxAngle) speed = std::fabs(speed);
    }
    const float step = speed * Time::deltaTime;
    transform()->Rotate({rotateXAxis ? step : 0.0f, rotateYAxis ? step : 0.0f, rotateZAxis ? step : 0.0f}, Space::Self);
}

// ---------------------------------------------------------------- Pulse

void Pulse::Describe(Fields<Pulse>& f) {
    f.Add("length", &Pulse::length)
        .Add("maxScale", &Pulse::maxScale)
        .Add("scaleX", &Pulse::scaleX)
        .Add("scaleY", &Pulse::scaleY)
        .Add("scaleZ", &Pulse::scaleZ)
        .Add("dir", &Pulse::dir);
}

void Pulse::OnEnable() {
    // Taken on every enable; OnDisable restores it first, so a half-finished pulse does not become
    // the new base scale.
    startScale = transform()->localScale();
    timer = 0.0f;
}

void Pulse::OnDisable() {
    StopAllRoutines();
    transform()->SetLocalScale(startScale);
}

void Pulse::Update() {
    // The scale peaks where timer is 1, whatever length is. With maxScale 1.2, a timer of 0.5
    // gives 1.1.
    const float f = Mathf::Lerp(1.0f, maxScale, Mathfx::Triangle(timer));
    transform()->SetLocalScale({scaleX ? startScale.x * f : startScale.x, scaleY ? startScale.y * f : startScale.y,
                                scaleZ ? startScale.z * f : startScale.z});
    timer += dir > 0.0f ? Utilityx::DeltaTime() : -Utilityx::DeltaTime();
    // The timer may run past either end by one step; assigning dir outright brings it back.
    if (timer > length) dir = -1.0f;
    if (timer < 0.0f) dir = 1.0f;
}

// ---------------------------------------------------------------- Jitter

void Jitter::Describe(Fields<Jitter>& f) {
    f.Add("speed", &Jitter::speed).Add("maxAngle", &Jitter::maxAngle).Add("axis", &Jitter::axis);
}

void Jitter::Start() { startRotation = transform()->localRotation(); }

void Jitter::Update() {
    // Starts at -maxAngle when the scene loads and takes 2 / speed seconds for a full swing there
    // and back.
    const float angle = Mathfx::PingPong(-maxAngle, maxAngle, SceneTime() * speed);
    // Built from the recorded rotation, so it does not drift. Multiplying on the left makes axis a
    // direction in the parent's space.
    transform()->SetLocalRotation(Quaternion::AngleAxis(angle, axis) * startRotation);
}

// ---------------------------------------------------------------- Bobber

void Bobber::Describe(Fields<Bobber>& f) { f.Add("speed", &Bobber::speed).Add("height", &Bobber::height); }

void Bobber::Awake() { startPos = transform()->localPosition(); }

void Bobber::Update() {
    const Vector3 p = transform()->localPosition();
    // Adding 1 to the sine keeps the offset at 0 or above for a positive height: a height of 50
    // moves between 0 and 1 unit over the start. Only y is driven, so other movement in x and z
    // survives until OnDisable restores the whole position.
    transform()->SetLocalPosition({p.x, startPos.y + (std::sin(SceneTime() * speed) + 1.0f) * height * 0.01f, p.z});
}

void Bobber::OnDisable() { transform()->SetLocalPosition(startPos); }

// ---------------------------------------------------------------- Sways

void SwayPosition::Describe(Fields<SwayPosition>& f) {
    f.Add("xRange", &SwayPosition::xRange)
        .Add("yRange", &SwayPosition::yRange)
        .Add("zRange", &SwayPosition::zRange)
        .Add("speed", &SwayPosition::speed);
}

void SwayPosition::Update() {
    // One t serves the three axes, so the object travels a straight line between opposite corners,
    // easing at both ends. The path is centred on the parent's origin, not on where the object was
    // placed.
    const float t = Mathfx::Triangle(SceneTime() * speed);
    transform()->SetLocalPosition(
        {Mathfx::Hermite(-xRange, xRange, t), Mathfx::Hermite(-yRange, yRange, t), Mathfx::Hermite(-zRange, zRange, t)});
}

void SwayRotation::Describe(Fields<SwayRotation>& f) {
    f.Add("speed", &SwayRotation::speed).Add("maxAngle", &SwayRotation::maxAngle);
}

void SwayRotation::OnEnable() { eulerAngles = transform()->localEulerAngles(); }

void SwayRotation::Update() {
    // Only the y angle sways; x and z keep the values recorded on enable.
    transform()->SetLocalEulerAngles(eulerAngles + Vector3(0, std::sin(SceneTime() * speed) * maxAngle, 0));
}

}  // namespace cs
