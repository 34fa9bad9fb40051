/*
 * Polls the AudioSource each frame, so the clip must be playing by the first Update or the object
 * goes at once.
 */
#include "foundation/AutoDestroy.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoDestroy)

void AutoDestroy::Update() {
    // Looked up anew each frame, so a source added after the warning still counts.
    AudioSource* clipPlayer = GetComponent<AudioSource>();
    if (!clipPlayer) {
        if (!warned_) Log::Error("AutoDestroy on " + gameObject()->name() + " has no clip player");
        warned_ = true;
        return;
    }
    if (!clipPlayer->isPlaying()) Destroy(gameObject());
}

}  // namespace cs
