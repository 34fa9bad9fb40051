/*
 * Keeps the newest poses in a ring allocated once by Start, with first_ at the oldest and count_
 * in use. Capture stamps each pose from a running clock that starts at 0, and Sample searches
 * those times and blends two neighbours.
 */
#include "platform/anim/AnimationRecorder.h"

#include <algorithm>

namespace cs {

void AnimationRecorder::Start(int frameCount) {
    frames_.assign(static_cast<size_t>(std::max(frameCount, 2)), RecordedFrame{});
    first_ = count_ = 0;
    clock_ = 0.0f;
    recording_ = true;
}

void AnimationRecorder::Capture(float dt, const RecordedFrame& pose) {
    if (!recording_ || frames_.empty()) return;
    if (count_ > 0) clock_ += dt;
    const int slot = (first_ + count_) % capacity();
    frames_[static_cast<size_t>(slot)] = pose;
    frames_[static_cast<size_t>(slot)].time = clock_;
    // In a full ring the slot is the oldest frame's. With capacity 3, the fourth capture
    // overwrites slot 0 and first_ moves to 1.
    if (count_ < capacity())
        ++count_;
    else
        first_ = (first_ + 1) % capacity();
}

float AnimationRecorder::startTime() const { return count_ ? At(0).time : -1.0f; }
float AnimationRecorder::stopTime() const { return count_ ? At(count_ - 1).time : -1.0f; }

bool AnimationRecorder::Sample(float t, RecordedFrame& out) const {
    if (count_ == 0) return false;
    int lo = 0, hi = count_ - 1;
    if (t <= At(lo).time || count_ == 1) {
        out = At(lo);
        return true;
    }
    if (t >= At(hi).time) {
        out = At(hi);
        return true;
    }
    // Halves the range while keeping At(lo).time <= t < At(hi).time, until lo and hi are
    // neighbours.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (At(mid).time <= t ? lo : hi) = mid;
    }
    const RecordedFrame& a = At(lo);
    const RecordedFrame& b = At(hi);
    const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0.0f;
    out.time = t;
    out.rootPosition = Vector3::Lerp(a.rootPosition, b.rootPosition, f);
    out.rootRotation = Quaternion::Slerp(a.rootRotation, b.rootRotation, f);
    for (int i = 0; i < kBoneCount; ++i) {
        out.rotation[i] = Quaternion::Slerp(a.rotation[i], b.rotation[i], f);
        out.position[i] = Vector3::Lerp(a.position[i], b.position[i], f);
        out.scale[i] = Vector3::Lerp(a.scale[i], b.scale[i], f);
    }
    return true;
}

}  // namespace cs
