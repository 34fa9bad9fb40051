#pragma once
// A clip of keyframed bone rotations, positions and scales, parameter curves and events.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Messages.h"

namespace cs {

struct QuaternionKey {
    float time = 0.0f;
    Quaternion value;
};
struct Vector3Key {
    float time = 0.0f;
    Vector3 value;
};

/// The keys of one bone. Rotations are relative to the bone's bind rotation, positions are offsets
/// from its bind position in units of the rig's height, scales multiply its bind scale.
struct BoneTrack {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::vector<QuaternionKey> rotation;
    std::vector<Vector3Key> position;
    std::vector<Vector3Key> scale;
};

/// A float parameter of the animator driven by the clip while it plays (e.g. "RHWeight").
struct ClipCurve {
    std::string parameter;
    int parameterHash = 0;
    AnimationCurve curve;
};

/// A named method called on the animator object's components when playback passes time.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    uint32_t functionHash = 0;
    enum class ArgKind : uint8_t { None, Bool, Int, Float, String } argKind = ArgKind::None;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;
    MessageArg Argument() const;
};

/// The shortest clip content may declare (a shorter looping clip would pass thousands of times a frame).
inline constexpr float kMinClipLength = 0.001f;

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  ///< seconds
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  ///< in time order

    /// Parses a clip file's JSON; throws ContentError naming the file and path.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, ReadContext& ctx);

    static Quaternion SampleRotation(const std::vector<QuaternionKey>& keys, float t);
    static Vector3 SampleVector(const std::vector<Vector3Key>& keys, float t, const Vector3& fallback);
};

}  // namespace cs
