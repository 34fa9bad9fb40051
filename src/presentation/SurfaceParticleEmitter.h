#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace cs {

/// Samples a random vertex of its mesh every 0.05 s once its mesh and emitter are set; it emits nothing.
class SurfaceParticleEmitter : public Behaviour {
    CS_COMPONENT(SurfaceParticleEmitter, Behaviour)
public:
    static void Describe(Fields<SurfaceParticleEmitter>& f);

    /// The mesh whose vertices are sampled.
    Ref<MeshFilter> meshFilter;
    /// Not read.
    Ref<MeshRenderer> meshRenderer;
    /// Must be set for the sampling to run.
    Ref<ParticleSystem> emitter;

    void Start() override;

private:
    Routine SampleHelper();
};

}  // namespace cs
