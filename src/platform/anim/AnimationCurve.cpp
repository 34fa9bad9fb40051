/*
 * Stores keys in time order and evaluates a cubic Hermite curve between them. The constructor and
 * AddKey keep that order, which Evaluate's binary search depends on. The JSON readers accept
 * several shapes, all ending in ReadCurveKeys, while the codec also takes a path and loads the
 * curve through the asset loader registered here.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

namespace cs {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

AnimationCurve AnimationCurve::Flat(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& p : points) keys.push_back({p.first, p.second, 0.0f, 0.0f});
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2, and equal tangents at both ends make the cubic a
    // straight line. Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A key goes after those with the same time: adding time 1 to keys at 0, 1 and 1 returns index
    // 3. Indices of later keys shift up by one.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keys_.insert(it, key) - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // These two tests leave a finite t strictly between the first and last key, so the search
    // below finds a key that has another one before it.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped key
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights for s from 0 to 1; the slopes are multiplied by dt because s has no unit. At
    // s = 0.5 the values weigh 0.5 each and the tangents 0.125 and -0.125, so flat keys 0 and 4
    // give 2.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

float ReadNumber(const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(j));
    float v = 0.0f;
    if (!JsonToFloat(j, v)) ctx.Fail("number is out of range");
    return v;
}

Keyframe ReadKey(const Json& j, ReadContext& ctx) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent]");
        // Array items are matched by position, so the two-item form leaves both tangents at 0.
        float* parts[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope p(ctx, i);
            *parts[i] = ReadNumber(j[i], ctx);
        }
        return k;
    }
    if (!j.is_object()) ctx.Fail(std::string("expected a key, found ") + JsonKindName(j));
    static const char* names[4] = {"time", "value", "inTangent", "outTangent"};
    float* parts[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (it.key() == names[i]) found = i;
        if (found < 0) ctx.Fail("unknown field '" + it.key() + "'");
        *parts[found] = ReadNumber(it.value(), ctx);
    }
    if (!j.contains("time") || !j.contains("value")) ctx.Fail("a key needs 'time' and 'value'");
    return k;
}

void ReadCurveKeys(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    if (j.is_object()) {
        if (!j.contains("keys") || j.size() != 1) ctx.Fail("a curve object holds exactly 'keys'");
        PathScope p(ctx, "keys");
        ReadCurveKeys(j["keys"], out, ctx);
        return;
    }
    if (!j.is_array()) ctx.Fail(std::string("expected a curve, found ") + JsonKindName(j));
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope p(ctx, i);
        keys.push_back(ReadKey(j[i], ctx));
    }
    // The result is assigned only after every key has been read, so a failing key leaves the
    // caller's curve unchanged.
    out = AnimationCurve(std::move(keys));
}

std::shared_ptr<AnimationCurve> LoadCurveFile(const std::string& path, std::string& error) {
    ReadContext ctx(path);
    try {
        Json j = ReadJsonFile(path);
        auto curve = std::make_shared<AnimationCurve>();
        ReadCurveKeys(j, *curve, ctx);
        return curve;
    } catch (const ContentError& e) {
        error = e.what();
    }
    return nullptr;
}

[[maybe_unused]] const bool curveLoaderRegistered = (Assets::RegisterLoader<AnimationCurve>(LoadCurveFile), true);

}  // namespace

void Codec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    if (j.is_string()) {
        std::string error;
        // The loaded curve is copied, so later edits do not reach the loaded asset. A curve file
        // cannot name another file, since its loader calls ReadCurveKeys, which rejects strings.
        auto curve = Assets::Load<AnimationCurve>(j.get<std::string>(), error);
        if (!curve) ctx.Fail(error);
        out = *curve;
        return;
    }
    ReadCurveKeys(j, out, ctx);
}

}  // namespace cs
