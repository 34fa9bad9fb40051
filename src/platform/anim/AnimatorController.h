#pragma once
// An animation controller read from "controllers/NAME.json": parameters, layers, states with full
// path names ("Base Layer.Idle", "Dunks.Windmill"), transitions and 1-D blend trees.
//
// A state's full path is the name of the machine that holds it (the layer, or a sub-state machine of
// the layer) + "." + the state's name. Transition destinations are full paths or names in the same
// machine.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace cs {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    bool curveDriven = false;  ///< some clip of the controller writes it
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    int parameter = 0;  ///< index in the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// Which transitions may cut into a running transition.
enum class TransitionInterruptionSource {
    None = 0,
    Source = 1,                 ///< the source state's transitions
    Destination = 2,            ///< the destination state's transitions
    SourceThenDestination = 3,
    DestinationThenSource = 4,
};

struct AnimatorTransition {
    int destination = -1;  ///< state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   ///< normalized time of the source state
    float duration = 0.0f;   ///< seconds of cross-fade
    float offset = 0.0f;     ///< normalized start time of the destination
    TransitionInterruptionSource interruption = TransitionInterruptionSource::None;
    bool canTransitionToSelf = false;  ///< any-state transitions only
};

/// One child motion of a 1-D blend tree.
struct BlendChild {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
};

/// Playback speeds (of an animator and of its states) that content may set: -1000 to 1000.
inline constexpr float kMaxAnimationSpeed = 1000.0f;

struct AnimatorState {
    std::string name;
    std::string fullPath;
    int fullPathHash = 0;
    int shortNameHash = 0;
    float speed = 1.0f;
    bool loop = false;
    std::shared_ptr<AnimationClip> clip;  ///< null for a blend tree or an empty state
    int blendParameter = -1;              ///< parameter index of a blend tree, -1 for a clip state
    std::vector<BlendChild> children;     ///< by ascending threshold
    std::vector<AnimatorTransition> transitions;

    bool isBlendTree() const { return blendParameter >= 0; }
    /// The weights of the children at a parameter value (piecewise linear, clamped at the ends).
    void BlendWeights(float value, float* out) const;
    /// Seconds of one pass for the given child weights (1 for an empty state).
    float Length(const float* weights) const;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    /// Bones some clip scales (animation writes the scale of these bones only).
    bool scaledBones[kBoneCount] = {};
    /// Largest number of children of a blend tree.
    int maxBlendChildren = 1;

    /// Parameter index by name hash, -1 when missing.
    int FindParameter(int nameHash) const;
    /// State index in the layer by full path or short name hash, -1 when missing.
    int FindState(int layer, int hash) const;

    /// Parses a controller's JSON; clips load through Assets. Throws ContentError.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, ReadContext& ctx);
};

}  // namespace cs
