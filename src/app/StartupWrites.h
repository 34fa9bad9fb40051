#pragma once
// The preference writes of start-up (the managers' first values, the intro's marks, the title's
// choices) go to the store in one transaction: from before the start scene loads to the end of the
// first frame of the scene after it, so a first run commits once rather than once per value.
#include <optional>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace cs {

class StartupWrites {
public:
    /// Opens the transaction (call with the world current, before the start scene loads).
    explicit StartupWrites(std::string startScene);
    /// After each frame: commits once a frame of the next scene has run, or after kMostFrames.
    void AfterFrame();
    bool open() const { return batch_.has_value(); }

    /// Start-up that never leaves its scene (a scene run for a test) commits after this many frames.
    static constexpr int kMostFrames = 60 * 20;

private:
    std::string startScene_;
    std::optional<PlayerPrefs::Batch> batch_;
    int frames_ = 0;
    bool sawNext_ = false;
};

}  // namespace cs
