/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads. Enabling the
 * component puts it in the render module's list, whose Animate calls Simulate to age, move and
 * emit. PrepareForCamera then rebuilds the shared mesh_ for one camera at a time, so its contents
 * fit only the camera prepared last. Simulate, PrepareForCamera and bounds all work from
 * particles_, which holds live particles in world space, so moving the object leaves emitted
 * particles where they are.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace cs {

// The ranges bind content only. Code can still set the public fields to other values, which is why
// Awake and Room clamp maxParticles again.
void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Add("emissionRate", &ParticleSystem::emissionRate).Within(0.0, kMaxEmissionRate);
    f.Add("startLifetime", &ParticleSystem::startLifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("gravityModifier", &ParticleSystem::gravityModifier);
    f.Add("spread", &ParticleSystem::spread);
    f.Add("maxParticles", &ParticleSystem::maxParticles).Within(0.0, kMaxParticles);
    f.Add("loop", &ParticleSystem::loop);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("duration", &ParticleSystem::duration);
    f.Add("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::Awake() {
    // Xorshift stuck at zero would return zero for good, so a seed of 0 becomes 1.
    rng_ = randomSeed ? randomSeed : 1;
    // Each particle takes four vertices and six indices: the default 500 reserves 2000 and 3000.
    // Raising maxParticles later still works, but the buffers then grow during play.
    int n = std::clamp(maxParticles, 0, kMaxParticles);
    particles_.reserve(static_cast<size_t>(n));
    mesh_.name = "Particles";
    mesh_.MutableVertices().reserve(static_cast<size_t>(n) * 4);
    mesh_.MutableNormals().reserve(static_cast<size_t>(n) * 4);
    mesh_.MutableColors().reserve(static_cast<size_t>(n) * 4);
    mesh_.MutableUVs().reserve(static_cast<size_t>(n) * 4);
    mesh_.MutableTriangles(0).reserve(static_cast<size_t>(n) * 6);
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    RenderModule::Get().AddParticleSystem(this);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // RenderModule::Get goes through the current engine, so there is nothing to call once that is
    // gone.
    if (Engine::HasCurrent()) RenderModule::Get().RemoveParticleSystem(this);
}

void ParticleSystem::Play() {
    // Play on a running system does not restart its clock; after Stop it counts from zero again.
    if (!playing_) time_ = 0;
    playing_ = true;
}
// Ends emission only: Simulate keeps moving the live particles until they age out.
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Next01() {
    // xorshift32: the system's own sequence, so particles never disturb the game's generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, so the result stays below 1 and is not rounded up to it.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

int ParticleSystem::Room() const {
    // Lowering maxParticles below the live count gives 0 here, not a negative number: 100 allowed
    // with 150 alive leaves no room.
    return std::max(0, std::min(maxParticles, kMaxParticles) - static_cast<int>(particles_.size()));
}

void ParticleSystem::Spawn() {
    if (Room() == 0) return;
    Transform* t = transform();
    // Braces evaluate left to right, so x takes its random number before z and a seed gives a
    // repeatable sequence.
    Vector3 local{(Next01() * 2 - 1) * spread, 1, (Next01() * 2 - 1) * spread};
    Particle p;
    p.position = t->position();
    // Normalising keeps the speed at startSpeed however far spread tilts the direction.
    p.velocity = (t->rotation() * local).normalized() * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, Room());
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    // Compacts in place: survivors slide down to w in their old order, and the resize drops the
    // tail.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated first, so the move already uses this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!playing_) return;
    time_ += dt;
    // The step that passes duration emits nothing. A looping system skips this test and its time_
    // keeps growing.
    if (!loop && time_ > duration) {
        playing_ = false;
        return;
    }
    // Whole particles due this step, counted in floats: any rate emits at most the free places.
    emitCarry_ += emissionRate * dt;
    // The fraction waits for later steps: 10 per second at 0.016 s adds 0.16, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    const float whole = std::floor(emitCarry_);
    // An infinite or NaN carry would stay that way in every later step, so it is reset.
    if (!std::isfinite(whole)) {
        emitCarry_ = 0.0f;
        return;
    }
    emitCarry_ -= whole;
    const int room = Room();
    // The comparison is made in floats because casting a value beyond int's range is undefined.
    // Particles that find no room are dropped, not owed to a later step.
    if (whole > 0.0f) Emit(whole >= static_cast<float>(room) ? room : static_cast<int>(whole));
}

void ParticleSystem::PrepareForCamera(const Camera& camera) {
    Matrix4x4 toWorld = camera.cameraToWorldMatrix();
    Vector3 right = toWorld.MultiplyVector(Vector3::right()).normalized();
    Vector3 up = toWorld.MultiplyVector(Vector3::up()).normalized();
    Vector3 back = toWorld.MultiplyVector(Vector3::back()).normalized();
    auto& v = mesh_.MutableVertices();
    auto& n = mesh_.MutableNormals();
    auto& c = mesh_.MutableColors();
    auto& uv = mesh_.MutableUVs();
    auto& t = mesh_.MutableTriangles(0);
    // Clearing keeps the capacity, so the rebuild for each camera reuses the memory reserved in
    // Awake.
    v.clear();
    n.clear();
    c.clear();
    uv.clear();
    t.clear();
    for (const Particle& p : particles_) {
        Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        int base = static_cast<int>(v.size());
        Color col = p.color;
        // Alpha fades in a straight line over the lifetime: at age 0.5 of 2 a particle keeps 0.75
        // of it.
        col.a *= 1.0f - p.age / p.lifetime;
        v.push_back(p.position - r - u);
        v.push_back(p.position - r + u);
        v.push_back(p.position + r + u);
        v.push_back(p.position + r - u);
        for (int k = 0; k < 4; ++k) {
            n.push_back(back);
            c.push_back(col);
        }
        uv.push_back({0, 0});
        uv.push_back({0, 1});
        uv.push_back({1, 1});
        uv.push_back({1, 0});
        // Two triangles share the diagonal from base to base + 2. The second particle starts at
        // vertex 4 and adds 4, 5, 6 and 4, 6, 7.
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.RecalculateBounds();
    mesh_.MarkChanged();
}

// Worked out from the particles and not from mesh_, because culling asks for it before
// PrepareForCamera rebuilds the mesh.
Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(particles_[0].position, Vector3::zero());
    for (const Particle& p : particles_) b.Encapsulate(p.position);
    // The box so far holds only centres. Half a quad's diagonal is about 0.71 of its size, so
    // adding startSize on each axis covers a quad of that size at any angle.
    b.extents += Vector3::one() * startSize;
    return b;
}

CS_REGISTER_COMPONENT(ParticleSystem)

}  // namespace cs
