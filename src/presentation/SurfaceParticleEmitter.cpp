/*
 * Runs one endless routine from Start that picks a random vertex of a mesh about every 0.05
 * seconds. It idles frame by frame until both the mesh filter and the emitter are set, and tests
 * them again on each round, so losing either one pauses the loop instead of ending it.
 */
#include "presentation/SurfaceParticleEmitter.h"

#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/Mesh.h"

namespace cs {

CS_REGISTER_COMPONENT(SurfaceParticleEmitter)

void SurfaceParticleEmitter::Describe(Fields<SurfaceParticleEmitter>& f) {
    f.Add("meshFilter", &SurfaceParticleEmitter::meshFilter)
        .Add("meshRenderer", &SurfaceParticleEmitter::meshRenderer)
        .Add("emitter", &SurfaceParticleEmitter::emitter);
}

void SurfaceParticleEmitter::Start() { StartRoutine("SampleHelper", SampleHelper()); }

Routine SurfaceParticleEmitter::SampleHelper() {
    for (;;) {
        while (!meshFilter || !emitter) co_await NextFrame{};
        // Fetched anew each round, so a mesh swapped on the filter is used from the next pick.
        const Mesh* mesh = meshFilter->sharedMesh().get();
        // A missing or empty mesh has no vertex to pick.
        if (mesh && mesh->vertexCount() > 0) {
            [[maybe_unused]] const Vector3 position =
                mesh->vertices()[static_cast<size_t>(Random::Range(0, mesh->vertexCount()))];
        }
        co_await WaitForSeconds(0.05f);
    }
}

}  // namespace cs
