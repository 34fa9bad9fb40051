#pragma once
// Particles: emitted at a rate from the object, moving straight (plus gravity), drawn as
// camera-facing quads in world space.
#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace cs {

class ParticleSystem : public Renderer {
    CS_COMPONENT(ParticleSystem, Renderer)
public:
    static void Describe(Fields<ParticleSystem>& f);

    /// Most particles a system holds, whatever maxParticles says (content asking for more fails to load).
    static constexpr int kMaxParticles = 100000;
    /// Highest emission rate content may set, in particles per second.
    static constexpr float kMaxEmissionRate = 1e6f;

    float emissionRate = 10.0f;  ///< particles per second while playing
    float startLifetime = 2.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0.0f;
    float spread = 0.3f;  ///< sideways share of the start direction (0: straight along +y of the object)
    int maxParticles = 500;
    bool loop = true;
    bool playOnAwake = true;
    float duration = 5.0f;
    uint32_t randomSeed = 1;

    void Play();
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now (also when stopped).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    /// Advances by dt (the render module calls this in the animation step).
    void Simulate(float dt);

    const Mesh* DrawMesh() const override { return &mesh_; }
    bool drawsInWorldSpace() const override { return true; }
    void PrepareForCamera(const Camera& camera) override;
    Bounds bounds() const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };
    float Next01();
    void Spawn();
    /// Free places: maxParticles (at most kMaxParticles) minus the live particles.
    int Room() const;

    std::vector<Particle> particles_;
    Mesh mesh_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 1;
};

}  // namespace cs
