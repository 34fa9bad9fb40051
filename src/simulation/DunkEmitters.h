#pragma once
// A set of particle systems played together for 2 seconds.
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/render/ParticleSystem.h"

namespace cs {

class DunkEmitters : public SingletonScript<DunkEmitters> {
    CS_COMPONENT(DunkEmitters, SingletonScript<DunkEmitters>)
public:
    static void Describe(Fields<DunkEmitters>& f);

    std::vector<Ref<ParticleSystem>> systems;

    /// Plays every system and stops them all 2 seconds later.
    void Show();
    void Hide();

private:
    Routine ShowHelper();
};

}  // namespace cs
