/*
 * Turns clip JSON into keyed bone tracks, parameter curves and timed events, and samples the
 * tracks at a given time. The registered loader reads a file and calls FromJson, which hands each
 * section to a reader. The readers reject unknown fields and unordered keys, so the samplers can
 * rely on a binary search. Failures leave through ctx.Fail as ContentError, which the loader turns
 * into an error text and a null clip.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/content/ContentJson.h"
#include "platform/core/Hash.h"

namespace cs {

// A Bool argument is kept in intArg as 0 or 1, as ReadEvent stores it, so it is turned back into a
// bool here.
MessageArg AnimationEvent::Argument() const {
    switch (argKind) {
        case ArgKind::Bool: return MessageArg(intArg != 0);
        case ArgKind::Int: return MessageArg(intArg);
        case ArgKind::Float: return MessageArg(floatArg);
        case ArgKind::String: return MessageArg(stringArg);
        case ArgKind::None: break;
    }
    return MessageArg();
}

namespace {

// Returns the index of the first key later than t. With keys at 0, 1 and 2, t = 1 gives 2, t = -1
// gives 0 and t = 5 gives 3, the size, so callers must handle both ends.
template <class Key>
size_t SegmentAfter(const std::vector<Key>& keys, float t) {
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; }) - keys.begin());
}

// For t = 1.5 between keys at 1 and 3 this is 0.25. A segment without width gives 1, the later
// key, instead of dividing by zero.
float Fraction(float t, float t0, float t1) { return t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f; }

void ReadKeyRow(const Json& j, ReadContext& ctx, float& time, Vector3& v) {
    if (!j.is_array() || j.size() != 4) ctx.Fail("a key is [time, x, y, z]");
    float f[4];
    for (size_t i = 0; i < 4; ++i) {
        PathScope p(ctx, i);
        Codec<float>::Read(j[i], f[i], ctx);
    }
    time = f[0];
    v = {f[1], f[2], f[3]};
}

template <class Key, class Make>
std::vector<Key> ReadTrackKeys(const Json& j, ReadContext& ctx, Make make) {
    if (!j.is_array() || j.empty()) ctx.Fail("expected a list of keys");
    std::vector<Key> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope p(ctx, i);
        float t;
        Vector3 v;
        ReadKeyRow(j[i], ctx, t, v);
        // Equal times are accepted and make a jump: with two keys at 1, sampling at 1 already
        // starts from the second. A falling time would break the binary search in SegmentAfter.
        if (!keys.empty() && t < keys.back().time) ctx.Fail("keys must be in time order");
        keys.push_back(make(t, v));
    }
    return keys;
}

BoneTrack ReadTrack(const std::string& boneName, const Json& j, ReadContext& ctx) {
    BoneTrack track;
    track.bone = BoneFromName(boneName);
    // LastBone stands for a name that BoneFromName does not know; it must not reach a track,
    // because bones index fixed arrays during playback.
    if (track.bone == HumanBodyBones::LastBone) ctx.Fail("unknown bone '" + boneName + "'");
    if (!j.is_object()) ctx.Fail("expected {\"rotation\", \"position\", \"scale\"} keys");
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        if (it.key() == "rotation")
            track.rotation = ReadTrackKeys<QuaternionKey>(it.value(), ctx, [](float t, Vector3 e) {
                // Files give rotations as three Euler angles; converting them once at load lets
                // sampling slerp between quaternions.
                return QuaternionKey{t, Quaternion::Euler(e)};
            });
        else if (it.key() == "position")
            track.position = ReadTrackKeys<Vector3Key>(it.value(), ctx, [](float t, Vector3 v) { return Vector3Key{t, v}; });
        else if (it.key() == "scale")
            track.scale = ReadTrackKeys<Vector3Key>(it.value(), ctx, [](float t, Vector3 v) { return Vector3Key{t, v}; });
        else
            ctx.Fail("unknown field '" + it.key() + "'");
    }
    return track;
}

AnimationEvent ReadEvent(const Json& j, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("time") || !j.contains("function"))
        ctx.Fail("an event needs 'time' and 'function'");
    AnimationEvent e;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "time") {
            Codec<float>::Read(v, e.time, ctx);
        } else if (it.key() == "function") {
            Codec<std::string>::Read(v, e.function, ctx);
            if (e.function.empty()) ctx.Fail("the function name is empty");
        } else if (it.key() == "argument") {
            // The order of these tests matters: is_number also accepts integers, so the integer
            // test comes first. An argument of 2 becomes Int, while 2.0 becomes Float.
            if (v.is_boolean()) {
                e.argKind = AnimationEvent::ArgKind::Bool;
                e.intArg = v.get<bool>() ? 1 : 0;
            } else if (v.is_number_integer()) {
                e.argKind = AnimationEvent::ArgKind::Int;
                Codec<int>::Read(v, e.intArg, ctx);
            } else if (v.is_number()) {
                e.argKind = AnimationEvent::ArgKind::Float;
                Codec<float>::Read(v, e.floatArg, ctx);
            } else if (v.is_string()) {
                e.argKind = AnimationEvent::ArgKind::String;
                e.stringArg = v.get<std::string>();
            } else {
                ctx.Fail("an event argument is a boolean, number or string");
            }
        } else {
            ctx.Fail("unknown field '" + it.key() + "'");
        }
    }
    // Hashed after the loop, once the name has been read, wherever the field stood in the object.
    e.functionHash = HashName(e.function);
    return e;
}

// Tracks and curves keep their keys in time order, so the last key of each is its latest. A clip
// without keys gives 0.
float LastKeyTime(const AnimationClip& c) {
    float t = 0.0f;
    for (const BoneTrack& tr : c.tracks) {
        if (!tr.rotation.empty()) t = std::max(t, tr.rotation.back().time);
        if (!tr.position.empty()) t = std::max(t, tr.position.back().time);
        if (!tr.scale.empty()) t = std::max(t, tr.scale.back().time);
    }
    for (const ClipCurve& cc : c.curves) t = std::max(t, cc.curve.duration());
    return t;
}

std::shared_ptr<AnimationClip> LoadClipFile(const std::string& path, std::string& error) {
    ReadContext ctx(path);
    try {
        Json j = ReadJsonFile(path);
        auto clip = AnimationClip::FromJson(j, ctx);
        const size_t slash = path.find_last_of('/');
        // Takes the clip's name from the path: "clips/run.json" gives "run", and a path without a
        // slash is used from its start.
        clip->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (clip->name.ends_with(".json")) clip->name.resize(clip->name.size() - 5);
        return clip;
    } catch (const ContentError& e) {
        error = e.what();
    }
    return nullptr;
}

// Initialising this constant at program start registers the loader; the comma expression only
// supplies a value to store.
[[maybe_unused]] const bool clipLoaderRegistered = (Assets::RegisterLoader<AnimationClip>(LoadClipFile), true);

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a clip is an object with 'bones'");
    auto clip = std::make_shared<AnimationClip>();
    bool hasLength = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "length") {
            Codec<float>::Read(v, clip->length, ctx);
            if (clip->length < kMinClipLength) ctx.Fail("the length must be at least 0.001 s");
            hasLength = true;
        } else if (it.key() == "loop") {
            Codec<bool>::Read(v, clip->loop, ctx);
        } else if (it.key() == "bones") {
            if (!v.is_object()) ctx.Fail("expected an object of bone names");
            for (auto b = v.begin(); b != v.end(); ++b) {
                PathScope pb(ctx, b.key());
                clip->tracks.push_back(ReadTrack(b.key(), b.value(), ctx));
            }
        } else if (it.key() == "curves") {
            if (!v.is_object()) ctx.Fail("expected an object of parameter names");
            for (auto c = v.begin(); c != v.end(); ++c) {
                PathScope pc(ctx, c.key());
                ClipCurve cc;
                cc.parameter = c.key();
                // The same hash and cast as Animator::StringToHash, so that AddClip can find the
                // parameter by this id.
                cc.parameterHash = static_cast<int>(HashName(cc.parameter));
                Codec<AnimationCurve>::Read(c.value(), cc.curve, ctx);
                clip->curves.push_back(std::move(cc));
            }
        } else if (it.key() == "events") {
            if (!v.is_array()) ctx.Fail("expected a list of events");
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope pe(ctx, i);
                clip->events.push_back(ReadEvent(v[i], ctx));
            }
        } else {
            ctx.Fail("unknown field '" + it.key() + "'");
        }
    }
    // Done after the loop because it needs all tracks and curves. The floor of 1/60 s keeps the
    // length above zero, as playback divides by it; events do not extend the length.
    if (!hasLength) clip->length = std::max(LastKeyTime(*clip), 1.0f / 60.0f);
    // Events that share a time keep their order from the file, and so fire in that order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Times outside the keys hold the first or last rotation, and a track without keys gives the
// identity.
Quaternion AnimationClip::SampleRotation(const std::vector<QuaternionKey>& keys, float t) {
    if (keys.empty()) return Quaternion::identity();
    const size_t i = SegmentAfter(keys, t);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const QuaternionKey& a = keys[i - 1];
    const QuaternionKey& b = keys[i];
    return Quaternion::Slerp(a.value, b.value, Fraction(t, a.time, b.time));
}

// The fallback is returned only for an empty track, so the caller picks the neutral value: zero
// for positions, one for scales.
Vector3 AnimationClip::SampleVector(const std::vector<Vector3Key>& keys, float t, const Vector3& fallback) {
    if (keys.empty()) return fallback;
    const size_t i = SegmentAfter(keys, t);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const Vector3Key& a = keys[i - 1];
    const Vector3Key& b = keys[i];
    return Vector3::LerpUnclamped(a.value, b.value, Fraction(t, a.time, b.time));
}

}  // namespace cs
