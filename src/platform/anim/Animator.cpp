/*
 * Runs an animator controller's layers as state machines and poses the rig from the clips they
 * play. Each Tick steps every layer, blends the clips into one pose, writes it to the bones, fires
 * clip events, then applies IK and target matching and records the result. The per-layer and
 * per-parameter arrays fit one controller, remembered in bound_, so a changed controller must pass
 * through ResetLayers before they are indexed. During playback, recorded poses replace all of
 * these steps.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/anim/AnimModule.h"
#include "platform/anim/IKSolver.h"
#include "platform/content/Register.h"
#include "platform/core/Hash.h"
#include "platform/core/Log.h"

namespace cs {

using PT = AnimatorControllerParameterType;

namespace {

// Tolerance of normalized-time tests: frame deltas summed in floats drift by a few ulps.
constexpr float kTimeEps = 1e-5f;
// Passes of a looping clip beyond the first whose events one frame may fire.
constexpr int kMaxEventPasses = 4;
// Normalized times stay within this, whatever speed game code sets (a float past it no longer counts frames).
constexpr double kMaxNormalizedTime = 1e9;

/// A state's normalized time advanced by one step, finite for any speed and clip length.
float Advanced(float time, double step) {
    // Adding in double keeps a huge step from overflowing before the clamp. NaN would pass through
    // the clamp, so it leaves the time as it was.
    const double t = static_cast<double>(time) + step;
    if (std::isnan(t)) return time;
    return static_cast<float>(std::clamp(t, -kMaxNormalizedTime, kMaxNormalizedTime));
}

// Turns normalized time into clip seconds. For a 2 s clip, 2.25 gives 0.5 s when looping and 2 s
// when not; a looping -0.25 wraps to 1.5 s, because floor rounds down.
float LocalClipTime(float normalized, float length, bool loop) {
    if (loop) return (normalized - std::floor(normalized)) * length;
    return Mathf::Clamp01(normalized) * length;
}

// A quaternion and its negative are the same rotation, so q is flipped to the side of the running
// sum; otherwise two nearly equal rotations could cancel out. The sum is not of unit length and
// must be normalized before use.
void AddScaled(Quaternion& sum, const Quaternion& q, float w) {
    const float sign = Quaternion::Dot(sum, q) < 0.0f ? -1.0f : 1.0f;
    sum.x += q.x * w * sign;
    sum.y += q.y * w * sign;
    sum.z += q.z * w * sign;
    sum.w += q.w * w * sign;
}

}  // namespace

// Matches the state's full path as well as its short name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

int Animator::StringToHash(std::string_view name) { return static_cast<int>(HashName(name)); }

void Animator::Awake() {
    Engine::Current().GetModule<AnimModule>();
    ResetLayers();
}

void Animator::OnEnable() { Engine::Current().GetModule<AnimModule>().Add(this); }

// Accepts that no module is found. When a tick itself disables an animator, the module only
// empties its entry, so the running step is not disturbed.
void Animator::OnDisable() {
    if (auto* m = Engine::Current().FindModule<AnimModule>()) m->Remove(this);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    ResetLayers();
}

// Binds to the current controller and restarts from its defaults: parameter values, layer weights
// and default states are set anew and a running match is dropped. Without a controller the
// parameter and layer arrays stay empty.
void Animator::ResetLayers() {
    bound_ = controller.get();
    params_.clear();
    layers_.clear();
    match_.active = false;
    if (!controller) return;
    params_.resize(controller->parameters.size());
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = controller->parameters[i];
        params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    // Marks the parameters that at least one transition tests, over the any-state lists and the
    // states of all layers. Indices out of range are passed over.
    conditionParam_.assign(params_.size(), 0);
    auto markConditions = [&](const std::vector<AnimatorTransition>& list) {
        for (const AnimatorTransition& t : list)
            for (const AnimatorCondition& c : t.conditions)
                if (c.parameter >= 0 && static_cast<size_t>(c.parameter) < params_.size())
                    conditionParam_[static_cast<size_t>(c.parameter)] = 1;
    };
    for (const auto& layer : controller->layers) {
        markConditions(layer.anyStateTransitions);
        for (const AnimatorState& state : layer.states) markConditions(state.transitions);
    }
    // A new version makes earlier "no transition passes" results stale, which StepLayer would
    // otherwise trust.
    ++conditionsVersion_;
    layers_.resize(controller->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].weight = controller->layers[i].defaultWeight;
        layers_[i].current = controller->layers[i].defaultState;
        layers_[i].currentPrev = -2.0f * kTimeEps;
    }
    // Sized for the largest blend tree, so weights can be computed without allocating. The three
    // buffers stay separate because an event handler may ask for a state's length while FireEvents
    // is still walking its own weights.
    blendWeights_.assign(static_cast<size_t>(controller->maxBlendChildren), 0.0f);
    eventWeights_ = lengthWeights_ = blendWeights_;
    curveSums_.assign(params_.size(), 0.0f);
}

// ---------------------------------------------------------------- parameters

int Animator::ParamIndex(int id, std::string_view name, PT want) const {
    const int i = controller ? controller->FindParameter(id) : -1;
    if (i >= 0) {
        const PT type = controller->parameters[static_cast<size_t>(i)].type;
        // Bool and trigger parameters both live in the bool field, so either kind of access
        // accepts both. Other type mismatches are logged and give -1.
        const bool boolish = (type == PT::Bool || type == PT::Trigger) && (want == PT::Bool || want == PT::Trigger);
        if (type == want || boolish) return i;
    }
    const std::string label = name.empty() ? std::to_string(id) : std::string(name);
    Log::Warning("Animator: parameter '" + label + (i < 0 ? "' does not exist" : "' has another type"));
    return -1;
}

// A missing or mistyped parameter is only logged, and nothing is written. The name serves just
// that message; the lookup goes by id.
void Animator::SetFloat(int id, float v, std::string_view name) {
    if (int i = ParamIndex(id, name, PT::Float); i >= 0) WriteParam(static_cast<size_t>(i), &Param::f, v);
}
// A failed lookup reads as 0, and in the bool getter as false, so callers cannot tell it from a
// real zero except by the warning.
float Animator::GetFloat(int id, std::string_view name) const {
    const int i = ParamIndex(id, name, PT::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(int id, int v, std::string_view name) {
    if (int i = ParamIndex(id, name, PT::Int); i >= 0) WriteParam(static_cast<size_t>(i), &Param::i, v);
}
int Animator::GetInteger(int id, std::string_view name) const {
    const int i = ParamIndex(id, name, PT::Int);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(int id, bool v, std::string_view name) {
    if (int i = ParamIndex(id, name, PT::Bool); i >= 0) WriteParam(static_cast<size_t>(i), &Param::b, v);
}
bool Animator::GetBool(int id, std::string_view name) const {
    const int i = ParamIndex(id, name, PT::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
// A trigger is a bool that stays set until a transition testing it is taken, when TryTransitions
// clears it.
void Animator::SetTrigger(int id, std::string_view name) { SetBool(id, true, name); }
void Animator::ResetTrigger(int id, std::string_view name) { SetBool(id, false, name); }

// ---------------------------------------------------------------- layers and states

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller) return -1;
    for (size_t i = 0; i < controller->layers.size(); ++i)
        if (controller->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("Animator: no layer " + std::to_string(layer));
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// Indexes without checks: callers must pass a valid layer and a state index of 0 or more.
const AnimatorState& Animator::State(int layer, int index) const {
    return controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(index)];
}

// A blend tree's length depends on its blend parameter, so it is worked out again at each call and
// can change while the state plays.
float Animator::StateLength(const AnimatorState& s) const {
    if (!s.isBlendTree()) return s.Length(nullptr);
    s.BlendWeights(params_[static_cast<size_t>(s.blendParameter)].f, lengthWeights_.data());
    return s.Length(lengthWeights_.data());
}

AnimatorStateInfo Animator::Info(int layer, int index, float time) const {
    AnimatorStateInfo info;
    // A layer that is not fading has next = -1, so asking for its next state gives a default info.
    if (index < 0) return info;
    const AnimatorState& s = State(layer, index);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.normalizedTime = time;
    info.length = StateLength(s);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    return Info(layer, L.current, L.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    return Info(layer, L.next, L.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// A negative layer searches the layers from 0 upward and writes the first match back to the
// caller; otherwise only the given layer is searched. The result is the state's index, or -1.
int Animator::FindStateLayer(int hash, int& layer) const {
    if (!controller) return -1;
    if (layer >= 0) return controller->FindState(layer, hash);
    for (int l = 0; l < layerCount(); ++l)
        if (int s = controller->FindState(l, hash); s >= 0) {
            layer = l;
            return s;
        }
    return -1;
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    int l = layer;
    // The name is looked up first so that the warning can show it; the call by hash then gets the
    // layer found here.
    if (FindStateLayer(StringToHash(state), l) < 0) {
        Log::Warning("Animator: no state '" + std::string(state) + "' to cross-fade to");
        return;
    }
    CrossFade(StringToHash(state), duration, l, normalizedTime);
}

void Animator::CrossFade(int stateHash, float duration, int layer, float normalizedTime) {
    // Must come before the lookup: the state and layer found belong to the new controller, while
    // layers_ may still be sized for the old one.
    if (controller != nullptr && bound_ != controller.get()) ResetLayers();
    const int s = FindStateLayer(stateHash, layer);
    if (s < 0) {
        Log::Warning("Animator: no state with hash " + std::to_string(stateHash) + " to cross-fade to");
        return;
    }
    if (duration <= 0.0f) {
        Play(stateHash, layer, normalizedTime);
        return;
    }
    // With no transition behind it, this fade gets interruption None, so the state machine lets it
    // run to its end. Another CrossFade or Play can still replace it.
    Enter(layers_[static_cast<size_t>(layer)], s, normalizedTime, duration, nullptr);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l = layer;
    if (FindStateLayer(StringToHash(state), l) < 0) {
        Log::Warning("Animator: no state '" + std::string(state) + "' to play");
        return;
    }
    Play(StringToHash(state), l, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (controller != nullptr && bound_ != controller.get()) ResetLayers();
    const int s = FindStateLayer(stateHash, layer);
    if (s < 0) {
        Log::Warning("Animator: no state with hash " + std::to_string(stateHash) + " to play");
        return;
    }
    Enter(layers_[static_cast<size_t>(layer)], s, normalizedTime, 0.0f, nullptr);
}

// Starts a state at once when the duration is not positive, and otherwise as the target of a fade
// beside the current state. An existing fade target is overwritten, and elapsed begins again at 0.
void Animator::Enter(LayerRun& L, int state, float normalizedTime, float duration, const AnimatorTransition* by) {
    // prev sits just before the start so that events at the start time fire once.
    if (duration <= 0.0f) {
        L.current = state;
        L.currentTime = normalizedTime;
        L.currentPrev = normalizedTime - 2.0f * kTimeEps;
        // Tells the next StepLayer to keep the prev set here instead of replacing it with the
        // start time, which would push an event at the start out of the first window.
        L.currentFresh = true;
        L.next = -1;
        return;
    }
    L.next = state;
    L.nextTime = normalizedTime;
    L.nextPrev = normalizedTime - 2.0f * kTimeEps;
    L.nextFresh = true;
    L.elapsed = 0.0f;
    L.duration = duration;
    // Remembered so that TryTransitions can recognise the running transition and pass over it.
    L.active = by;
    L.interruption = by ? by->interruption : TransitionInterruptionSource::None;
}

// ---------------------------------------------------------------- state machine

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const Param& p = params_[static_cast<size_t>(c.parameter)];
    const PT type = controller->parameters[static_cast<size_t>(c.parameter)].type;
    // Greater and Less compare as floats for both number types; the equality modes below read only
    // the integer and round the threshold, so 1.9999 counts as 2.
    const float v = type == PT::Int ? static_cast<float>(p.i) : p.f;
    switch (c.mode) {
        case AnimatorConditionMode::If: return p.b;
        case AnimatorConditionMode::IfNot: return !p.b;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return p.i == static_cast<int>(std::lround(c.threshold));
        case AnimatorConditionMode::NotEqual: return p.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Checks the exit time first and then needs every condition to hold, so a transition without
// conditions passes on time alone. A negative from, used for any-state lists, skips the exit time.
bool Animator::Passes(int layer, const AnimatorTransition& t, int from, float prev, float now) const {
    if (t.hasExitTime && from >= 0) {
        const bool loop = State(layer, from).loop;
        // For a looping state with exit time 0.75, moving from 1.7 to 1.8 crosses 1.75 and passes,
        // since the floors are 0 and 1. From 1.8 to 1.9 both floors are 1, so it waits for the
        // next pass. Exit times of 1 or more need only be reached.
        if (now + kTimeEps < t.exitTime) return false;
        // A looping state leaves at its exit time in the pass it is crossed, not any time later.
        if (loop && t.exitTime < 1.0f &&
            std::floor(prev - t.exitTime + kTimeEps) >= std::floor(now - t.exitTime + kTimeEps))
            return false;
    }
    for (const AnimatorCondition& c : t.conditions)
        if (!ConditionHolds(c)) return false;
    return true;
}

// Takes the first transition in list order that passes and reports whether one was taken. fromNext
// chooses the fade's destination rather than the current state as the source whose times are
// tested.
bool Animator::TryTransitions(int layer, const std::vector<AnimatorTransition>& list, int from, bool fromNext) {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    const float prev = fromNext ? L.nextPrev : L.currentPrev;
    const float now = fromNext ? L.nextTime : L.currentTime;
    const int occupied = fromNext ? L.next : L.current;
    for (const AnimatorTransition& t : list) {
        // Without this, an any-state transition whose conditions stay true would restart its own
        // destination on every step.
        if (from < 0 && t.destination == occupied && !t.canTransitionToSelf) continue;
        // While fading, the running transition and others into the same destination never restart it.
        if (L.next >= 0 && (&t == L.active || t.destination == L.next)) continue;
        if (!Passes(layer, t, from, prev, now)) continue;
        // Triggers are consumed only once the whole transition has passed, so a failed one leaves
        // them set for later transitions or frames.
        for (const AnimatorCondition& c : t.conditions)
            if (controller->parameters[static_cast<size_t>(c.parameter)].type == PT::Trigger)
                WriteParam(static_cast<size_t>(c.parameter), &Param::b, false);
        if (fromNext) {  // the interrupted fade collapses onto its destination
            L.current = L.next;
            L.currentTime = L.nextTime;
            L.currentPrev = L.nextPrev;
            L.currentFresh = L.nextFresh;
            L.next = -1;
        }
        // Runs after the collapse above, so the new fade starts from the state it interrupts. The
        // offset is the destination's starting normalized time.
        Enter(L, t.destination, t.offset, t.duration, &t);
        return true;
    }
    return false;
}

// Call only during a fade, since it reads the next state. The order of the two calls sets
// priority: the second list is tried only when nothing in the first was taken. Any-state
// transitions are not tried here.
bool Animator::TryInterrupt(int layer) {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& src = State(layer, L.current).transitions;
    const auto& dst = State(layer, L.next).transitions;
    const int cur = L.current, next = L.next;
    switch (L.interruption) {
        case TransitionInterruptionSource::None: return false;
        case TransitionInterruptionSource::Source: return TryTransitions(layer, src, cur, false);
        case TransitionInterruptionSource::Destination: return TryTransitions(layer, dst, next, true);
        case TransitionInterruptionSource::SourceThenDestination:
            return TryTransitions(layer, src, cur, false) || TryTransitions(layer, dst, next, true);
        case TransitionInterruptionSource::DestinationThenSource:
            return TryTransitions(layer, dst, next, true) || TryTransitions(layer, src, cur, false);
    }
    return false;
}

// Advances the layer's times, then either moves its fade along or looks for a transition. A step
// takes at most one transition.
void Animator::StepLayer(int layer, float dt) {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    const AnimatorState& cur = State(layer, L.current);
    // prev and the new time bound the stretch played in this step, which both the exit-time test
    // and the events use.
    if (!L.currentFresh) L.currentPrev = L.currentTime;
    // Seconds become normalized time: 0.1 s at speed 2 in a 4 s state adds 0.05.
    L.currentTime = Advanced(L.currentTime, static_cast<double>(dt) * cur.speed / StateLength(cur));
    if (L.next >= 0) {
        const AnimatorState& next = State(layer, L.next);
        if (!L.nextFresh) L.nextPrev = L.nextTime;
        L.nextTime = Advanced(L.nextTime, static_cast<double>(dt) * next.speed / StateLength(next));
        L.elapsed += dt;
        // Tried before the fade may finish. When it succeeds, the layer already describes a new
        // fade, so the completion test below must not run on it.
        if (TryInterrupt(layer)) return;
        // The tolerance absorbs rounding in the summed frame times. prev and the fresh flag move
        // along with the time, so the events of this last stretch still fire for the new current
        // state.
        if (L.elapsed >= L.duration - 1e-5f) {
            L.current = L.next;
            L.currentTime = L.nextTime;
            L.currentPrev = L.nextPrev;
            L.currentFresh = L.nextFresh;
            L.next = -1;
        }
        // A fade that has just finished ends the step as well; the new state's own transitions are
        // first tested in the next step.
        return;
    }
    // Transitions without an exit time (the any-state ones never read it) pass on the conditions'
    // parameters alone: while none of those changed since they all failed in this state, they fail.
    if (L.quietState == L.current && L.quietVersion == conditionsVersion_) return;
    const auto& any = controller->layers[static_cast<size_t>(layer)].anyStateTransitions;
    // Any-state transitions come before the state's own, so they win when both would pass.
    if (TryTransitions(layer, any, -1, false)) return;
    if (TryTransitions(layer, cur.transitions, L.current, false)) return;
    // An exit time can make a transition pass with no parameter change, so a state having one is
    // stored as -1 and is tested again in every step.
    const bool timed = std::any_of(cur.transitions.begin(), cur.transitions.end(),
                                   [](const AnimatorTransition& t) { return t.hasExitTime; });
    L.quietState = timed ? -1 : L.current;
    L.quietVersion = conditionsVersion_;
}

// ---------------------------------------------------------------- pose

void Animator::AddClip(const AnimationClip& clip, float clipTime, float weight) {
    if (weight <= 0.0f) return;
    for (const BoneTrack& track : clip.tracks) {
        // Bones outside the posed set are skipped before any sampling, which saves the cost of
        // their keys.
        if (!(posedBones_ & BoneBit(track.bone))) continue;
        summedBones_ |= BoneBit(track.bone);
        BoneSum& s = sum_[static_cast<size_t>(track.bone)];
        if (!track.rotation.empty()) {
            AddScaled(s.rotation, AnimationClip::SampleRotation(track.rotation, clipTime), weight);
            // Each channel counts its own weight, because a clip may rotate a bone without moving
            // or scaling it. EvaluatePose uses the count to see how much of the channel is still
            // unfilled.
            s.rotationWeight += weight;
        }
        if (!track.position.empty()) {
            s.position += AnimationClip::SampleVector(track.position, clipTime, Vector3::zero()) * weight;
            s.positionWeight += weight;
        }
        if (!track.scale.empty()) {
            s.scale += AnimationClip::SampleVector(track.scale, clipTime, Vector3::one()) * weight;
            s.scaleWeight += weight;
        }
    }
    for (const ClipCurve& cc : clip.curves) {
        const int p = controller->FindParameter(cc.parameterHash);
        // Curves are weighted by the layer as well as the clip and added over all layers; a name
        // that is no parameter of the controller is ignored.
        if (p >= 0) curveSums_[static_cast<size_t>(p)] += cc.curve.Evaluate(clipTime) * weight * sampleLayerWeight_;
    }
}

// A state with neither clip nor blend tree adds nothing, so the layers below show through.
void Animator::AddState(int layer, int state, float time, float weight) {
    const AnimatorState& s = State(layer, state);
    if (s.clip) {
        AddClip(*s.clip, LocalClipTime(time, s.clip->length, s.loop), weight);
        return;
    }
    if (!s.isBlendTree()) return;
    s.BlendWeights(params_[static_cast<size_t>(s.blendParameter)].f, blendWeights_.data());
    for (size_t i = 0; i < s.children.size(); ++i) {
        const float w = blendWeights_[i];
        // Children share one normalized time and so stay in phase whatever their lengths: at 0.5,
        // a 1 s clip is read at 0.5 s and a 2 s clip at 1 s.
        if (w > 0.0f) AddClip(*s.children[i].clip, LocalClipTime(time, s.children[i].clip->length, s.loop), weight * w);
    }
}

void Animator::EvaluatePose() {
    // Only the posed bones are read (WritePose, the IK passes): the others are left alone.
    const uint32_t posed = posedBones_;
    // Visits the set bits only: countr_zero gives the lowest one and m &= m - 1 clears it, so the
    // mask 1010 visits bones 1 and 3.
    for (uint32_t m = posed; m; m &= m - 1) pose_[static_cast<size_t>(std::countr_zero(m))] = BonePose{};
    std::fill(curveSums_.begin(), curveSums_.end(), 0.0f);
    for (int layer = 0; layer < layerCount(); ++layer) {
        const LayerRun& L = layers_[static_cast<size_t>(layer)];
        if (L.weight <= 0.0f) continue;
        // The sums are empty between layers: only the bones the layer's clips touch are summed,
        // combined and emptied again.
        summedBones_ = 0;
        sampleLayerWeight_ = L.weight;
        // The fade is linear: 0.1 s into a 0.4 s fade, the next state weighs 0.25 and the current
        // one 0.75.
        const float t = L.next >= 0 && L.duration > 0.0f ? Mathf::Clamp01(L.elapsed / L.duration) : 0.0f;
        AddState(layer, L.current, L.currentTime, 1.0f - t);
        if (L.next >= 0) AddState(layer, L.next, L.nextTime, t);
        // What the layer's clips leave unanimated shows the layers below.
        for (uint32_t m = summedBones_ & posed; m; m &= m - 1) {
            const auto b = static_cast<size_t>(std::countr_zero(m));
            BoneSum& s = sum_[b];
            BonePose& p = pose_[b];
            if (s.rotationWeight > 0.0f) {
                // Weight that the clips left open is filled from the pose below. If only the
                // current clip turns this bone and weighs 0.75, the lower pose supplies 0.25. The
                // layer's own weight is then applied to the whole by the Slerp.
                AddScaled(s.rotation, p.rotation, std::max(0.0f, 1.0f - s.rotationWeight));
                p.rotation = Quaternion::Slerp(p.rotation, s.rotation.normalized(), L.weight);
            }
            if (s.positionWeight > 0.0f) {
                const Vector3 v = s.position + p.position * std::max(0.0f, 1.0f - s.positionWeight);
                p.position = Vector3::Lerp(p.position, v, L.weight);
            }
            if (s.scaleWeight > 0.0f) {
                const Vector3 v = s.scale + p.scale * std::max(0.0f, 1.0f - s.scaleWeight);
                p.scale = Vector3::Lerp(p.scale, v, L.weight);
            }
            // Emptied for the next layer, which adds to these sums without clearing them first.
            s = BoneSum{};
        }
    }
    // Written after the layers have been blended, so transitions see these values in the next
    // Tick. A curve-driven parameter that no playing clip drives becomes 0.
    for (size_t i = 0; i < params_.size(); ++i)
        if (controller->parameters[i].curveDriven) WriteParam(i, &Param::f, curveSums_[i]);
}

void Animator::WritePose() {
    HumanoidRig* r = rig();
    if (!r) return;
    for (uint32_t m = posedBones_; m; m &= m - 1) {
        const int b = std::countr_zero(m);
        const auto bone = static_cast<HumanBodyBones>(b);
        Transform* t = r->GetBoneTransform(bone);
        if (!t) continue;
        const BonePose& p = pose_[static_cast<size_t>(b)];
        // The pose is relative to the bind pose, so it is composed with the bind values on every
        // write rather than added to the last frame. Positions are in units of rig height: an
        // offset of 0.1 on a rig 1.8 high moves the bone by 0.18.
        t->SetLocalRotation(r->bindRotation(bone) * p.rotation);
        t->SetLocalPosition(r->bindPosition(bone) + p.position * r->height);
        // Only bones marked by the controller get their scale written; the scale of the others is
        // left to whoever set it.
        if (controller->scaledBones[b]) t->SetLocalScale(Vector3::Scale(r->bindScale(bone), p.scale));
    }
}

// Looks for the rig on this object first, then among its children, and keeps what it finds. The
// rig is built on demand, so callers can read bones and bind values at once; null means no rig was
// found.
HumanoidRig* Animator::rig() const {
    if (!rig_) {
        HumanoidRig* found = GetComponent<HumanoidRig>();
        if (!found) found = gameObject()->GetComponentInChildren<HumanoidRig>(true);
        rig_ = found;
    }
    HumanoidRig* r = rig_.get();
    if (r && !r->isBuilt()) r->EnsureBuilt();
    return r;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    HumanoidRig* r = rig();
    return r ? r->GetBoneTransform(bone) : nullptr;
}

// ---------------------------------------------------------------- events

void Animator::FireClipEvents(const AnimationClip& clip, float prev, float now, bool loop) {
    // Time running backwards fires nothing, and the negated comparison also turns away NaN.
    if (clip.events.empty() || !(now >= prev)) return;
    // A looping clip fires at most kMaxEventPasses passes a frame, counted in whole numbers: at any
    // speed (and at times where adding 1 to a float changes nothing) the loop ends.
    const float first = loop ? std::floor(prev + kTimeEps) : 0.0f;
    // From 1.9 to 2.2, first is 1 and span is 1, so two passes are checked: an event at 0.95 of
    // the clip falls at 1.95 and one at 0.1 falls at 2.1. Passes beyond the cap lose their events.
    const float span = loop ? std::floor(now + kTimeEps) - first : 0.0f;
    const int passes = span > 0.0f ? static_cast<int>(std::min(span, static_cast<float>(kMaxEventPasses))) : 0;
    for (int k = 0; k <= passes; ++k) {
        const float pass = first + static_cast<float>(k);
        for (const AnimationEvent& e : clip.events) {
            const float n = pass + e.time / clip.length;
            if (n < prev + kTimeEps || n >= now + kTimeEps) continue;  // windows [prev, now) tile the time line
            if (DeliverMessage(gameObject(), e.functionHash, e.function, e.Argument()) == 0)
                Log::Warning("AnimationEvent '" + e.function + "' has no receiver");
        }
    }
}

void Animator::FireEvents(int layer) {
    const LayerRun L = layers_[static_cast<size_t>(layer)];  // a handler may change the layer
    // Cleared before any handler runs, so that a Play or CrossFade made by a handler can set the
    // flags again for the next step. This must also happen for layers of zero weight.
    layers_[static_cast<size_t>(layer)].currentFresh = layers_[static_cast<size_t>(layer)].nextFresh = false;
    if (L.weight <= 0.0f) return;
    const int states[2] = {L.current, L.next};
    const float prevs[2] = {L.currentPrev, L.nextPrev};
    const float nows[2] = {L.currentTime, L.nextTime};
    for (int k = 0; k < 2; ++k) {
        if (states[k] < 0) continue;
        const AnimatorState& s = State(layer, states[k]);
        // During a fade both states fire their events at full count, whatever their share of the
        // fade.
        if (s.clip) FireClipEvents(*s.clip, prevs[k], nows[k], s.loop);
        if (!s.isBlendTree()) continue;
        s.BlendWeights(params_[static_cast<size_t>(s.blendParameter)].f, eventWeights_.data());
        for (size_t i = 0; i < s.children.size(); ++i)
            if (eventWeights_[i] > 0.0f) FireClipEvents(*s.children[i].clip, prevs[k], nows[k], s.loop);
    }
}

// ---------------------------------------------------------------- IK and match target

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    // The weights hold only until the end of the next RunIK, which sets the overall weight back to
    // 0, so look-at must be asked for again every frame.
    lookWeight_ = Mathf::Clamp01(weight);
    lookBody_ = Mathf::Clamp01(bodyWeight);
    lookHead_ = Mathf::Clamp01(headWeight);
    lookEyes_ = Mathf::Clamp01(eyesWeight);
    lookClamp_ = Mathf::Clamp01(clampWeight);
}

bool Animator::TurnsHead() const {
    static const uint32_t kBelowHead = BonesBelow(HumanBodyBones::Head);
    return posedBones_ == kAllBones || (posedBones_ & kBelowHead);
}

// Repeats the conditions under which ApplyIK turns the chest, head or eyes; the two must be
// changed together.
bool Animator::LookAtTurnsABone() const {
    if (lookWeight_ <= 0.0f) return false;
    if (lookBody_ > 0.0f || (lookHead_ > 0.0f && TurnsHead())) return true;
    return lookEyes_ > 0.0f && (posedBones_ & (BoneBit(HumanBodyBones::LeftEye) | BoneBit(HumanBodyBones::RightEye)));
}

void Animator::RunIK() {
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (!controller->layers[static_cast<size_t>(layer)].ikPass) continue;
        const auto& comps = gameObject()->components();
        // Walks by index and reads the size again, so a callback that adds a component does not
        // invalidate the loop.
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i]->isActiveAndEnabled()) comps[i]->OnAnimatorIK(layer);
        // Solved once per IK layer, right after that layer's callbacks. Goals set for an earlier
        // layer still hold their weights here and are applied again.
        ApplyIK();
    }
    // Callbacks must set their weights afresh each frame; a goal that is no longer requested thus
    // releases the hand.
    for (IKGoal& g : goals_) g.positionWeight = g.rotationWeight = 0.0f;
    lookWeight_ = 0.0f;
}

void Animator::ApplyIK() {
    HumanoidRig* r = rig();
    if (!r) return;
    if (lookWeight_ > 0.0f) {
        // Clamp weight 0 allows a turn of 180 degrees, 0.5 allows 90 and 1 allows none.
        const float maxAngle = 180.0f * (1.0f - lookClamp_);
        // Chest, head and eyes are turned from parent to child, since each turn carries along the
        // bones below it.
        TurnToward(r->GetBoneTransform(HumanBodyBones::Chest), lookAt_, lookWeight_ * lookBody_, maxAngle);
        // Narrowed to the bones the game reads, the animator leaves the head's turn out when nothing
        // posed hangs below it: the head is read for where it is, which its own turn does not move.
        if (TurnsHead())
            TurnToward(r->GetBoneTransform(HumanBodyBones::Head), lookAt_, lookWeight_ * lookHead_, maxAngle);
        for (HumanBodyBones eye : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye})
            if (posedBones_ & BoneBit(eye)) TurnToward(r->GetBoneTransform(eye), lookAt_, lookWeight_ * lookEyes_, maxAngle);
    }
    static const HumanBodyBones chains[2][3] = {
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
    };
    for (int g = 0; g < 2; ++g) {
        const IKGoal& goal = goals_[static_cast<size_t>(g)];
        if (!(posedBones_ & BoneBit(chains[g][2]))) continue;  // an arm left unposed is not reached either
        Transform* hand = r->GetBoneTransform(chains[g][2]);
        if (!hand) continue;
        // The arm is solved before the hand is turned, because bending the arm also changes the
        // hand's world rotation.
        SolveTwoBoneIK(r->GetBoneTransform(chains[g][0]), r->GetBoneTransform(chains[g][1]), hand, goal.position,
                       goal.positionWeight, transform()->right());
        if (goal.rotationWeight > 0.0f)
            hand->SetRotation(Quaternion::Slerp(hand->rotation(), goal.rotation, goal.rotationWeight));
    }
}

void Animator::MatchTarget(const Vector3& position, const Quaternion& rotation, HumanBodyBones bone,
                           const MatchTargetWeightMask& weights, float startNormalized, float endNormalized) {
    if (!controller || layers_.empty() || !GetBoneTransform(bone)) return;
    const LayerRun& L = layers_[0];
    const int hash = State(0, L.current).fullPathHash;
    // Calling again each frame with the same bone and state only moves the target and mask. The
    // original window and the progress made stay, so new start and end values are ignored until
    // the match ends.
    const bool sameMatch = match_.active && match_.stateHash == hash && match_.bone == bone;
    if (!sameMatch) {
        // A new match is refused when its window has already passed or is empty. Only the base
        // layer's current state is used for timing.
        if (L.currentTime > endNormalized || endNormalized <= startNormalized) return;
        match_.active = true;
        match_.stateHash = hash;
        match_.bone = bone;
        match_.start = startNormalized;
        match_.end = endNormalized;
        match_.last = startNormalized;
    }
    match_.position = position;
    match_.rotation = rotation;
    match_.mask = weights;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
    if (match_.active && completeMatch) {
        Transform* b = GetBoneTransform(match_.bone);
        Transform* root = transform();
        if (b) {
            // Moves the whole object, not the bone: the root shifts by the bone's remaining
            // distance to the target, scaled per axis by the mask.
            root->SetPosition(root->position() + Vector3::Scale(match_.position - b->position(), match_.mask.positionXYZWeight));
            if (match_.mask.rotationWeight > 0.0f) {
                const Vector3 pivot = b->position();
                // err is the world rotation that takes the bone to its target. Turning the root by
                // it around the bone's own position leaves the bone where the step above put it.
                const Quaternion err = Quaternion::Slerp(Quaternion::identity(), match_.rotation * b->rotation().inverse(),
                                                         match_.mask.rotationWeight);
                root->SetRotation(err * root->rotation());
                root->SetPosition(pivot + err * (root->position() - pivot));
            }
        }
    }
    match_.active = false;
}

// Shifts and turns the root bit by bit over the window so that the bone arrives at the target at
// its end. It must run after the bones are posed, since it measures the error from their present
// position.
void Animator::ApplyMatch() {
    if (!match_.active) return;
    const LayerRun& L = layers_[0];
    if (State(0, L.current).fullPathHash != match_.stateHash) {
        match_.active = false;  // the state it matched in has ended
        return;
    }
    const float n = L.currentTime;
    if (n < match_.start) return;
    const float from = std::max(match_.last, match_.start);
    const bool done = n + kTimeEps >= match_.end;
    // A share of the remaining error, measured again each frame. With last at 0.2 and the end at
    // 0.6, reaching 0.3 corrects 0.25 of it; the next step to 0.4 corrects a third of what is
    // left. The final step takes all.
    const float f = done || match_.end <= from ? 1.0f : Mathf::Clamp01((n - from) / (match_.end - from));
    Transform* b = GetBoneTransform(match_.bone);
    Transform* root = transform();
    if (!b) return;
    root->SetPosition(root->position() + Vector3::Scale(match_.position - b->position(), match_.mask.positionXYZWeight) * f);
    if (match_.mask.rotationWeight > 0.0f) {
        const Vector3 pivot = b->position();
        const Quaternion err = Quaternion::Slerp(Quaternion::identity(), match_.rotation * b->rotation().inverse(),
                                                 f * match_.mask.rotationWeight);
        root->SetRotation(err * root->rotation());
        root->SetPosition(pivot + err * (root->position() - pivot));
    }
    match_.last = n;
    if (done) match_.active = false;
}

// ---------------------------------------------------------------- recording

void Animator::StartRecording(int frameCount) {
    // Recording and playback exclude each other, since playing back returns from Tick before a
    // frame could be captured.
    playingBack_ = false;
    recorder_.Start(frameCount);
}

void Animator::StopRecording() { recorder_.Stop(); }

void Animator::StartPlayback() {
    if (recorder_.frameCount() == 0) {
        Log::Warning("Animator: nothing recorded to play back");
        return;
    }
    // The recording is closed so that its frames stay fixed, and playback starts at the oldest one
    // kept.
    recorder_.Stop();
    playingBack_ = true;
    playbackTime_ = recorder_.startTime();
}

void Animator::StopPlayback() { playingBack_ = false; }

AnimatorRecorderMode Animator::recorderMode() const {
    if (playingBack_) return AnimatorRecorderMode::Playback;
    return recorder_.isRecording() ? AnimatorRecorderMode::Record : AnimatorRecorderMode::Offline;
}

// The root is stored in world space and the bones in local space, matching how ApplyPlayback
// writes them back. Missing bones keep default values, which playback skips as well.
RecordedFrame Animator::CapturePose() const {
    RecordedFrame f;
    f.rootPosition = transform()->position();
    f.rootRotation = transform()->rotation();
    HumanoidRig* r = rig();
    for (int b = 0; b < kBoneCount; ++b) {
        Transform* t = r ? r->GetBoneTransform(static_cast<HumanBodyBones>(b)) : nullptr;
        if (!t) continue;
        f.rotation[static_cast<size_t>(b)] = t->localRotation();
        f.position[static_cast<size_t>(b)] = t->localPosition();
        f.scale[static_cast<size_t>(b)] = t->localScale();
    }
    return f;
}

void Animator::ApplyPlayback(float dt) {
    // A negative playbackSpeed runs backwards, and either end of the recording holds its pose. The
    // animator's own speed_ does not enter here.
    playbackTime_ = Mathf::Clamp(playbackTime_ + dt * playbackSpeed, recorder_.startTime(), recorder_.stopTime());
    RecordedFrame f;
    if (!recorder_.Sample(playbackTime_, f)) return;
    transform()->SetPositionAndRotation(f.rootPosition, f.rootRotation);
    HumanoidRig* r = rig();
    for (int b = 0; b < kBoneCount && r; ++b) {
        Transform* t = r->GetBoneTransform(static_cast<HumanBodyBones>(b));
        if (!t) continue;
        t->SetLocalRotation(f.rotation[static_cast<size_t>(b)]);
        t->SetLocalPosition(f.position[static_cast<size_t>(b)]);
        t->SetLocalScale(f.scale[static_cast<size_t>(b)]);
    }
}

// ---------------------------------------------------------------- the step

void Animator::Tick(float dt) {
    // Catches a controller that was replaced without SetController; the steps below index arrays
    // that must fit it.
    if (bound_ != controller.get()) ResetLayers();
    if (!controller) return;
    if (playingBack_) {
        ApplyPlayback(dt);
        return;
    }
    const float scaled = dt * speed_;
    // All layers advance before the pose is evaluated, because the pose blends them together.
    for (int layer = 0; layer < layerCount(); ++layer) StepLayer(layer, scaled);
    EvaluatePose();
    WritePose();
    // Events fire after the bones are written, so a handler reads this frame's pose, though before
    // IK and matching. The loop stops once a handler has left the controller different from the
    // bound one.
    for (int layer = 0; layer < layerCount() && bound_ == controller.get(); ++layer) FireEvents(layer);
    // The layers no longer fit the controller here, so the remaining steps wait until the next
    // Tick has reset them.
    if (bound_ != controller.get()) return;
    RunIK();
    ApplyMatch();
    // Captured last so that the frame includes IK and matching, and timed with the unscaled dt, so
    // that playback follows real frame times.
    if (recorder_.isRecording()) recorder_.Capture(dt, CapturePose());
}

CS_REGISTER_COMPONENT(Animator)

}  // namespace cs
