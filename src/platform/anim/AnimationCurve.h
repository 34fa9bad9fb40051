#pragma once
// Keyframed float curves: Hermite segments between keys, clamped to the end values outside them.
#include <vector>

#include "platform/content/Fields.h"

namespace cs {

/// One key of a curve; the tangents are slopes (value per unit of time).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A curve through (time, value) keys with flat tangents.
    static AnimationCurve Flat(std::initializer_list<std::pair<float, float>> points);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    /// The value at time t; the first or last key's value outside the keys, 0 for an empty curve.
    float Evaluate(float t) const;
    /// Inserts a key in time order; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    /// Time of the last key (0 when empty).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    void SortKeys();
    std::vector<Keyframe> keys_;
};

/// Curves in content: a list of keys, each [time, value] (flat tangents), [time, value, in, out] or
/// {"time", "value", "inTangent", "outTangent"}; or {"keys": [...]}; or a path to a curve file
/// ("curves/NAME.json") holding one of those.
template <>
struct Codec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& out, ReadContext& ctx);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, CloneContext&) { d = s; }
};

}  // namespace cs
