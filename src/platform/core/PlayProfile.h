#pragma once

namespace cs {

/// Marks the stretches of a headless run for an instruction profiler. Under callgrind each change
/// between launch, play (jump ball to buzzer) and what follows ends a part of the profile, named by
/// its frames ("launch frames=120", "play frames=9060", ...), so a run's parts give instructions per
/// frame of play beside the whole run's. Outside callgrind it only counts frames.
class PlayProfile {
public:
    /// Call before each frame's step; `playing` is whether the game is active as it starts. The step
    /// that blows the buzzer is the last of play, the one that throws the ball up the last of launch.
    void Frame(bool playing);
    /// Ends the last part (the frames after the buzzer).
    void Finish();

    int frames() const { return frames_; }
    int playFrames() const { return playFrames_; }

private:
    enum class Stretch { Launch, Play, After };
    void EndPart();

    Stretch stretch_ = Stretch::Launch;
    int partFrames_ = 0;
    int frames_ = 0;
    int playFrames_ = 0;
};

}  // namespace cs
