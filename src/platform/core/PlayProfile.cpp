/*
 * Counts frames and dumps a labelled callgrind part when the run changes stretch or finishes.
 */
#include "platform/core/PlayProfile.h"

#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CS_CALLGRIND_DUMP(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define CS_CALLGRIND_DUMP(label) ((void)(label))
#endif

namespace cs {

namespace {
const char* StretchName(int stretch) {
    static const char* const kNames[] = {"launch", "play", "after"};
    return kNames[stretch];
}
}  // namespace

void PlayProfile::Frame(bool playing) {
    ++frames_;
    if (playing) ++playFrames_;
    // A frame without play stays in launch until play has begun once: false, false, true, false
    // gives launch, launch, play, after.
    const Stretch now = playing ? Stretch::Play : stretch_ == Stretch::Launch ? Stretch::Launch : Stretch::After;
    if (now != stretch_) {
        // The label reads the old stretch and count, so both change only afterwards.
        EndPart();
        partFrames_ = 0;
        stretch_ = now;
    }
    ++partFrames_;
}

void PlayProfile::Finish() {
    if (partFrames_ > 0) EndPart();
    partFrames_ = 0;
}

void PlayProfile::EndPart() {
    char label[64];
    std::snprintf(label, sizeof label, "%s frames=%d", StretchName(static_cast<int>(stretch_)), partFrames_);
    CS_CALLGRIND_DUMP(label);
}

}  // namespace cs
