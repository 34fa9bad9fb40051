#pragma once
// A float range for tuning values set with the content ({"min": a, "max": b}).
#include "platform/content/Fields.h"

namespace cs {

struct Rangef {
    float min = 0.0f;
    float max = 1.0f;

    Rangef() = default;
    Rangef(float min_, float max_) : min(min_), max(max_) {}
    static void Describe(Fields<Rangef>& f) { f.Add("min", &Rangef::min).Add("max", &Rangef::max); }

    /// max - min.
    float Range() const { return max - min; }
    /// A fresh uniform draw from [min, max] on every call.
    float random() const;
    /// The midpoint.
    float center() const { return Lerp(0.5f); }
    float Clamp(float value) const { return value < min ? min : (value > max ? max : value); }
    /// Clamped blend from min to max by t.
    float Lerp(float t) const { return Mathf::Lerp(min, max, t); }
    /// Where value lies in the range, 0..1; 0 when min equals max.
    float InverseLerp(float value) const;
    /// min <= value <= max.
    bool Contains(float value) const { return min <= value && value <= max; }
};

}  // namespace cs
