/*
 * Plays the configured particle systems together, then lets a routine stop them two seconds later.
 */
#include "simulation/DunkEmitters.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkEmitters)

void DunkEmitters::Describe(Fields<DunkEmitters>& f) { f.Add("systems", &DunkEmitters::systems); }

void DunkEmitters::Show() {
    // Empty references are skipped here and in Hide, so a partly filled list still works.
    for (const Ref<ParticleSystem>& s : systems)
        if (ParticleSystem* p = s.get()) p->Play();
    StartRoutine(ShowHelper());
}

Routine DunkEmitters::ShowHelper() {
    co_await WaitForSeconds(2.0f);
    Hide();
}

void DunkEmitters::Hide() {
    for (const Ref<ParticleSystem>& s : systems)
        if (ParticleSystem* p = s.get()) p->Stop();
}

}  // namespace cs
