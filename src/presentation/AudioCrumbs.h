#pragma once
// Several variations of one sound: playing picks one cue at random.
#include <vector>

#include "presentation/AudioCrumb.h"

namespace cs {

struct AudioCrumbs {
    std::vector<AudioCrumb> crumbs;

    static void Describe(Fields<AudioCrumbs>& f);

    /// Plays one cue chosen uniformly at random; an empty set plays nothing.
    void Play() const;
    /// Same as Play.
    void PlayWithPitchAdjustment() const { Play(); }
};

}  // namespace cs
