#pragma once
// Records an animator's poses frame by frame into a fixed ring and plays them back at any time.
#include <array>
#include <vector>

#include "platform/anim/HumanoidRig.h"

namespace cs {

/// The pose of the rig and its root at one recorded moment.
struct RecordedFrame {
    float time = 0.0f;
    Vector3 rootPosition;
    Quaternion rootRotation;
    std::array<Quaternion, kBoneCount> rotation{};
    std::array<Vector3, kBoneCount> position{};
    std::array<Vector3, kBoneCount> scale{};
};

class AnimationRecorder {
public:
    /// Starts a new recording keeping the last frameCount frames (older ones are dropped).
    void Start(int frameCount);
    /// Ends the recording; the frames stay for playback.
    void Stop() { recording_ = false; }
    bool isRecording() const { return recording_; }
    /// Adds the next frame, dt seconds after the previous one.
    void Capture(float dt, const RecordedFrame& pose);
    /// Time of the oldest and newest frame kept; -1 when nothing is recorded.
    float startTime() const;
    float stopTime() const;
    int frameCount() const { return count_; }
    /// The pose at time t (clamped to the recording), blending the two frames around it.
    bool Sample(float t, RecordedFrame& out) const;

private:
    const RecordedFrame& At(int i) const { return frames_[static_cast<size_t>((first_ + i) % capacity())]; }
    int capacity() const { return static_cast<int>(frames_.size()); }

    std::vector<RecordedFrame> frames_;
    int first_ = 0;
    int count_ = 0;
    float clock_ = 0.0f;
    bool recording_ = false;
};

}  // namespace cs
