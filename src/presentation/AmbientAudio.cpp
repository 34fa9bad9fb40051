/*
 * Switches the ambient loop when a court loads. While enabled, the component listens to Court's
 * loaded event, turns the court name into a clip index and plays that clip on the source found in
 * Awake.
 */
#include "presentation/AmbientAudio.h"

#include <array>

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(AmbientAudio)

void AmbientAudio::Describe(Fields<AmbientAudio>& f) { f.Add("ambientClips", &AmbientAudio::ambientClips); }

void AmbientAudio::Awake() { audio = GetComponent<AudioSource>(); }

void AmbientAudio::OnEnable() {
    courtLoaded_ = Subscription(Court::loadedCourtEvent, [this](const std::string& name) { loadedCourtEvent(name); });
}

// Ends the subscription, whose callback captures this, so courts loaded while disabled change
// nothing.
void AmbientAudio::OnDisable() { courtLoaded_.Reset(); }

// Matches the whole name exactly, including case: "Madrid" gives 1 and "Sydney" gives 3, while an
// unlisted name falls back to 0.
int AmbientAudio::ClipIndexFor(std::string_view courtName) {
    struct Entry {
        std::string_view name;
        int clip;
    };
    static constexpr std::array<Entry, 12> table{{{"Blades", 0},
                                                  {"Brooklyn", 0},
                                                  {"Toronto", 0},
                                                  {"Buenos Aires", 1},
                                                  {"Oslo", 1},
                                                  {"Madrid", 1},
                                                  {"San Diego", 1},
                                                  {"Miami", 1},
                                                  {"San Francisco", 1},
                                                  {"Roswell", 2},
                                                  {"San Jose", 3},
                                                  {"Sydney", 3}}};
    for (const Entry& e : table)
        if (e.name == courtName) return e.clip;
    return 0;
}

void AmbientAudio::loadedCourtEvent(const std::string& locationName) {
    AudioSource* source = audio.get();
    if (!source) return;
    // Stopped before the index check, so a court without a clip is silent instead of keeping the
    // previous court's sound.
    source->Stop();
    const size_t index = static_cast<size_t>(ClipIndexFor(locationName));
    // The table reaches index 3, so with only three clips "Sydney" ends here with a warning.
    if (index >= ambientClips.size()) {
        Log::Warning("AmbientAudio: no ambient clip " + std::to_string(index));
        return;
    }
    source->clip = ambientClips[index];
    source->Play();
}

}  // namespace cs
