#pragma once
// Plays a controller on a humanoid rig: parameters, layers, transitions, IK, match target, events,
// recording. Stepped by AnimModule after Update and routines, before LateUpdate.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationRecorder.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidRig.h"

namespace cs {

/// What a layer is playing (or is fading into).
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0.0f;  ///< 1 = one full pass; keeps counting over loops
    float length = 0.0f;          ///< seconds of one pass
    float speed = 1.0f;
    bool loop = false;
    /// True when name is the state's full path ("Base Layer.Idle") or short name.
    bool IsName(std::string_view name) const;
};

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

/// How much of a match-target correction applies per position axis and to the rotation.
struct MatchTargetWeightMask {
    Vector3 positionXYZWeight{1, 1, 1};
    float rotationWeight = 0.0f;
};

enum class AnimatorRecorderMode { Offline = 0, Playback = 1, Record = 2 };

class Animator : public Behaviour {
    CS_COMPONENT(Animator, Behaviour)
public:
    /// The controller asset ("controllers/Player.json").
    std::shared_ptr<AnimatorController> controller;

    static void Describe(Fields<Animator>& f) {
        f.Add("controller", &Animator::controller)
            .Property("speed", &Animator::speed, &Animator::SetSpeed)
            .Within(-kMaxAnimationSpeed, kMaxAnimationSpeed);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Same hash the controller gives state paths and parameter names.
    static int StringToHash(std::string_view name);

    /// Replaces the controller and restarts every layer in its default state.
    void SetController(std::shared_ptr<AnimatorController> c);

    // Parameters by name or hash; a missing parameter logs and reads as 0/false.
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
    void SetFloat(int id, float v, std::string_view name = {});
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id, std::string_view name = {}) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v, name); }
    void SetInteger(int id, int v, std::string_view name = {});
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id, std::string_view name = {}) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
    void SetBool(int id, bool v, std::string_view name = {});
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int id, std::string_view name = {}) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int id, std::string_view name = {});
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int id, std::string_view name = {});

    // Layers.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// Layer index by name, -1 when missing.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The destination of the running transition (all zero when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Fades into a state over duration seconds, starting it at normalizedTime; layer -1 finds the layer.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(int stateHash, float duration, int layer = -1, float normalizedTime = 0.0f);
    /// Switches to a state at once.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    /// Playback speed of every layer.
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Rig.
    HumanoidRig* rig() const;
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    /// The bones each step poses (BoneBit masks); the others keep their last pose. All by default; a
    /// world nobody watches may narrow it to the bones the game reads (see BonesUpTo).
    uint32_t posedBones() const { return posedBones_; }
    void SetPosedBones(uint32_t mask) { posedBones_ = mask & kAllBones; }

    // Inverse kinematics: set inside OnAnimatorIK; goals fall back to weight 0 after each pass.
    void SetLookAtPosition(const Vector3& p) { lookAt_ = p; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    /// Whether the look-at, with its weights as set, turns a bone (a narrowed animator leaves a head
    /// with nothing posed below it unturned): where it turns none, its target need not be found.
    bool LookAtTurnsABone() const;
    void SetIKPosition(AvatarIKGoal goal, const Vector3& p) { Goal(goal).position = p; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& q) { Goal(goal).rotation = q; }
    void SetIKPositionWeight(AvatarIKGoal goal, float w) { Goal(goal).positionWeight = Mathf::Clamp01(w); }
    void SetIKRotationWeight(AvatarIKGoal goal, float w) { Goal(goal).rotationWeight = Mathf::Clamp01(w); }
    Vector3 GetIKPosition(AvatarIKGoal goal) { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) { return Goal(goal).rotation; }

    /// Moves this object so that bone reaches position/rotation (by mask) by the end of the window
    /// [startNormalized, endNormalized] of the base layer's current state.
    void MatchTarget(const Vector3& position, const Quaternion& rotation, HumanBodyBones bone,
                     const MatchTargetWeightMask& weights, float startNormalized, float endNormalized = 1.0f);
    /// Stops a match; with completeMatch the bone is put on the target at once.
    void InterruptMatchTarget(bool completeMatch = true);
    bool isMatchingTarget() const { return match_.active; }

    // Recording.
    /// Records the poses of the coming frames, keeping the last frameCount.
    void StartRecording(int frameCount);
    void StopRecording();
    /// Shows recorded poses at playbackTime instead of playing the controller.
    void StartPlayback();
    void StopPlayback();
    AnimatorRecorderMode recorderMode() const;
    float recorderStartTime() const { return recorder_.startTime(); }
    float recorderStopTime() const { return recorder_.stopTime(); }
    float playbackTime() const { return playbackTime_; }
    void SetPlaybackTime(float t) { playbackTime_ = t; }
    /// Seconds of recording shown per second of play during playback (0: the time is set by hand).
    float playbackSpeed = 0.0f;
    const AnimationRecorder& recorder() const { return recorder_; }

    /// One animation step (AnimModule calls it each frame).
    void Tick(float dt);

private:
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    /// Writes a parameter's value, counting a change of one a condition reads.
    template <class T>
    void WriteParam(size_t i, T Param::*field, T value) {
        T& slot = params_[i].*field;
        if (conditionParam_[i] && !(slot == value)) ++conditionsVersion_;
        slot = value;
    }
    struct LayerRun {
        float weight = 1.0f;
        int current = 0;
        float currentTime = 0.0f;  ///< normalized
        float currentPrev = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float nextPrev = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        TransitionInterruptionSource interruption = TransitionInterruptionSource::None;
        const AnimatorTransition* active = nullptr;  ///< the running transition (null for a cross-fade)
        bool currentFresh = true;  ///< entered since the last events: its start time still fires
        bool nextFresh = false;
        /// The state (and the conditions' version) whose transitions, none with an exit time, all failed.
        int quietState = -1;
        uint32_t quietVersion = 0;
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct BonePose {
        Quaternion rotation;
        Vector3 position;
        Vector3 scale{1, 1, 1};
    };
    struct BoneSum {
        Quaternion rotation{0, 0, 0, 0};
        Vector3 position;
        Vector3 scale;
        float rotationWeight = 0.0f, positionWeight = 0.0f, scaleWeight = 0.0f;
    };
    struct Match {
        bool active = false;
        Vector3 position;
        Quaternion rotation;
        HumanBodyBones bone = HumanBodyBones::RightHand;
        MatchTargetWeightMask mask;
        float start = 0.0f, end = 1.0f, last = 0.0f;
        int stateHash = 0;
    };

    void ResetLayers();
    int ParamIndex(int id, std::string_view name, AnimatorControllerParameterType want) const;
    const AnimatorState& State(int layer, int index) const;
    float StateLength(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, int index, float time) const;
    int FindStateLayer(int hash, int& layer) const;

    void StepLayer(int layer, float dt);
    /// Starts the first transition of list that passes; from is the source state (-1: any state),
    /// fromNext tells that the source is the destination of the running transition.
    bool TryTransitions(int layer, const std::vector<AnimatorTransition>& list, int from, bool fromNext);
    bool Passes(int layer, const AnimatorTransition& t, int from, float prev, float now) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TryInterrupt(int layer);
    void Enter(LayerRun& L, int state, float normalizedTime, float duration, const AnimatorTransition* by);

    void EvaluatePose();
    void AddState(int layer, int state, float time, float weight);
    void AddClip(const AnimationClip& clip, float clipTime, float weight);
    void WritePose();
    void FireEvents(int layer);
    void FireClipEvents(const AnimationClip& clip, float prev, float now, bool loop);
    void RunIK();
    void ApplyIK();
    /// Whether the look-at turns the head: always, but narrowed with nothing posed below the head.
    bool TurnsHead() const;
    void ApplyMatch();
    void ApplyPlayback(float dt);
    RecordedFrame CapturePose() const;
    IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g) & 1u]; }

    mutable Ref<HumanoidRig> rig_;
    const AnimatorController* bound_ = nullptr;  ///< the controller layers_ and params_ were made for
    float sampleLayerWeight_ = 1.0f;
    std::vector<Param> params_;
    /// Per parameter: whether a transition's condition reads it.
    std::vector<uint8_t> conditionParam_;
    /// Counts the changes of the parameters conditions read (a transition without exit time passes
    /// on them alone).
    uint32_t conditionsVersion_ = 1;
    std::vector<LayerRun> layers_;
    // Blend-tree weight scratch, sized once per controller: pose sampling, events, lengths (an event
    // handler may read state lengths while the event loop walks its own weights).
    std::vector<float> blendWeights_;
    std::vector<float> eventWeights_;
    mutable std::vector<float> lengthWeights_;
    std::vector<float> curveSums_;      ///< per parameter, scratch
    std::array<BonePose, kBoneCount> pose_{};
    std::array<BoneSum, kBoneCount> sum_{};  ///< empty but for the bones of summedBones_
    uint32_t summedBones_ = 0;             ///< the bones the layer being evaluated has summed
    std::array<IKGoal, 2> goals_{};
    Vector3 lookAt_;
    float lookWeight_ = 0.0f, lookBody_ = 0.0f, lookHead_ = 1.0f, lookEyes_ = 0.0f, lookClamp_ = 0.5f;
    Match match_;
    float speed_ = 1.0f;
    uint32_t posedBones_ = kAllBones;
    AnimationRecorder recorder_;
    bool playingBack_ = false;
    float playbackTime_ = 0.0f;
};

}  // namespace cs
