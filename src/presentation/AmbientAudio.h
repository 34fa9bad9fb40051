#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cs {

/// Plays the ambience of the court that loads, chosen by the court's name.
class AmbientAudio : public Behaviour {
    CS_COMPONENT(AmbientAudio, Behaviour)
public:
    static void Describe(Fields<AmbientAudio>& f);

    /// Arena, city, desert and harbour loops (at least four).
    std::vector<std::shared_ptr<AudioClip>> ambientClips;
    /// The source on this object.
    Ref<AudioSource> audio;

    /// The index into ambientClips for a court name.
    static int ClipIndexFor(std::string_view courtName);
    void loadedCourtEvent(const std::string& locationName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription courtLoaded_;
};

}  // namespace cs
