/*
 * Turns a controller's JSON into an AnimatorController and answers the lookups and blend math
 * asked of the result. FromJson drives a ControllerReader that fills parameters first and then
 * each layer, because conditions, blend trees and clip curves are all resolved to parameter
 * indices as they are read. Within a layer the states are added before transitions are read, so a
 * transition may name a state that comes later in the JSON. Errors go through ReadContext, whose
 * PathScope objects track the place in the JSON, and the code counts on Fail not returning.
 * LoadControllerFile turns the resulting ContentError into an error string and is registered with
 * Assets as the loader for controllers.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/content/ContentJson.h"
#include "platform/core/Hash.h"

namespace cs {

// Clears one weight per child, then sets at most two, so out must have room for children.size()
// floats. The thresholds must ascend for the search to work, which ReadBlendTree enforces. With
// thresholds 0, 2 and 6 and a value of 3, the pair (2, 6) matches, t is 0.25 and the weights are
// 0, 0.75 and 0.25.
void AnimatorState::BlendWeights(float value, float* out) const {
    const size_t n = children.size();
    for (size_t i = 0; i < n; ++i) out[i] = 0.0f;
    if (n == 0) return;
    // The two end checks clamp values outside the range and also cover a tree with a single child,
    // which gets the full weight whichever side of its threshold the value is on.
    if (value <= children.front().threshold) {
        out[0] = 1.0f;
        return;
    }
    if (value >= children.back().threshold) {
        out[n - 1] = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = children[i].threshold, b = children[i + 1].threshold;
        if (value >= a && value <= b) {
            const float t = b > a ? (value - a) / (b - a) : 1.0f;
            out[i] = 1.0f - t;
            out[i + 1] = t;
            return;
        }
    }
}

// A blend tree's length is the weighted sum of its clips' lengths: clips of 1 s and 2 s weighted
// 0.75 and 0.25 give 1.25 s. The weights are read only for a blend tree and must then hold one
// entry per child. A sum that isn't positive becomes 1, while a plain clip's length is returned
// unchanged.
float AnimatorState::Length(const float* weights) const {
    if (clip) return clip->length;
    if (!isBlendTree()) return 1.0f;
    float len = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) len += weights[i] * children[i].clip->length;
    return len > 0.0f ? len : 1.0f;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// A full path match anywhere in the layer wins over a short name match, hence two separate loops.
// Short names may repeat across machines, and then the state added first is returned. A layer
// index out of range gives -1.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash) return static_cast<int>(i);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

namespace {

int Hash(std::string_view s) { return static_cast<int>(HashName(s)); }

/// Checks an object's keys against the allowed ones.
void OnlyKeys(const Json& j, ReadContext& ctx, std::initializer_list<const char*> allowed) {
    // The loop below calls key(), which needs an object, so other kinds of JSON have to be
    // rejected first.
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonKindName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : allowed) ok = ok || it.key() == k;
        if (!ok) {
            // Extends the path by the offending key so that the error points at the field itself
            // and not at the object around it.
            PathScope p(ctx, it.key());
            ctx.Fail("unknown field '" + it.key() + "'");
        }
    }
}

// An absent key leaves out untouched, so the default from the struct's initializer stands. A key
// that is present with null still goes to the codec.
template <class T>
void ReadOptional(const Json& j, const char* key, T& out, ReadContext& ctx) {
    if (!j.contains(key)) return;
    PathScope p(ctx, key);
    Codec<T>::Read(j[key], out, ctx);
}

std::string RequireString(const Json& j, const char* key, ReadContext& ctx) {
    // A missing key is reported at the enclosing object. The scope opens only afterwards, so a
    // wrong kind or an empty string is reported at the key.
    if (!j.contains(key)) ctx.Fail(std::string("missing '") + key + "'");
    PathScope p(ctx, key);
    std::string s;
    Codec<std::string>::Read(j[key], s, ctx);
    if (s.empty()) ctx.Fail("the name is empty");
    return s;
}

// Passes the asset loader's error on with the JSON path of the reference. Callers dereference the
// result without a check, which holds because a null clip ends in Fail.
std::shared_ptr<AnimationClip> LoadClip(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a clip path");
    std::string error;
    auto clip = Assets::Load<AnimationClip>(j.get<std::string>(), error);
    if (!clip) ctx.Fail(error);
    return clip;
}

// Fills one controller in place. ReadParameters has to run before ReadLayer, and the private
// methods work on the layer that ReadLayer selected through layer_. Both references must outlive
// the reader.
class ControllerReader {
public:
    ControllerReader(AnimatorController& c, ReadContext& ctx) : c_(c), ctx_(ctx) {}

    void ReadParameters(const Json& j) {
        if (!j.is_array()) ctx_.Fail("expected a list of parameters");
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope p(ctx_, i);
            const Json& pj = j[i];
            OnlyKeys(pj, ctx_, {"name", "type", "default"});
            AnimatorControllerParameter par;
            par.name = RequireString(pj, "name", ctx_);
            par.nameHash = Hash(par.name);
            // The comparison is by hash, so two different names with the same hash are refused
            // too; later lookups could not tell them apart. The new parameter is pushed at the end
            // of the loop body and so can't match itself here.
            if (c_.FindParameter(par.nameHash) >= 0) ctx_.Fail("parameter '" + par.name + "' appears twice");
            const std::string type = RequireString(pj, "type", ctx_);
            if (type != "float" && type != "int" && type != "bool" && type != "trigger") {
                PathScope pt(ctx_, "type");
                FailUnknownValue(ctx_, pj["type"], {"float", "int", "bool", "trigger"});
            }
            // A null default counts as an absent one and keeps the struct's value: 0 for numbers,
            // false for bools and triggers.
            const Json def = pj.contains("default") ? pj["default"] : Json();
            PathScope pd(ctx_, "default");
            if (type == "float") {
                par.type = AnimatorControllerParameterType::Float;
                if (!def.is_null()) Codec<float>::Read(def, par.defaultFloat, ctx_);
            } else if (type == "int") {
                par.type = AnimatorControllerParameterType::Int;
                if (!def.is_null()) Codec<int>::Read(def, par.defaultInt, ctx_);
            } else {
                par.type = type == "bool" ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger;
                if (!def.is_null()) Codec<bool>::Read(def, par.defaultBool, ctx_);
            }
            c_.parameters.push_back(std::move(par));
        }
    }

    void ReadLayer(const Json& j) {
        OnlyKeys(j, ctx_, {"name", "weight", "ikPass", "defaultState", "states", "stateMachines", "anyState"});
        // The layer joins the controller before it is filled, because the helpers reach it through
        // c_.layers and layer_. The reference L stays valid since no other layer is added during
        // this call.
        c_.layers.emplace_back();
        layer_ = static_cast<int>(c_.layers.size()) - 1;
        AnimatorControllerLayer& L = c_.layers.back();
        L.name = RequireString(j, "name", ctx_);
        ReadOptional(j, "weight", L.defaultWeight, ctx_);
        ReadOptional(j, "ikPass", L.ikPass, ctx_);
        // This pass adds the states of the layer and its nested machines, and the pass after the
        // empty check reads their transitions. Any-state transitions and the default state follow,
        // as they also need the complete state list.
        ReadMachine(j, L.name, false);
        if (L.states.empty()) ctx_.Fail("the layer has no states");
        ReadMachine(j, L.name, true);
        if (j.contains("anyState")) {
            PathScope p(ctx_, "anyState");
            L.anyStateTransitions = ReadTransitions(j["anyState"], L.name, true);
        }
        // Without this key defaultState stays 0, the first state added. That is the layer's own
        // first state, or the first one found in a nested machine if the layer lists none itself.
        if (j.contains("defaultState")) {
            PathScope p(ctx_, "defaultState");
            L.defaultState = Resolve(RequireValue(j["defaultState"]), L.name);
        }
    }

private:
    std::string RequireValue(const Json& j) {
        if (!j.is_string()) ctx_.Fail("expected a state name");
        return j.get<std::string>();
    }

    // The first pass adds the states; the second reads their transitions once every path is known.
    void ReadMachine(const Json& j, const std::string& machine, bool transitions) {
        AnimatorControllerLayer& L = c_.layers[static_cast<size_t>(layer_)];
        if (j.contains("states")) {
            PathScope p(ctx_, "states");
            const Json& states = j["states"];
            if (!states.is_array()) ctx_.Fail("expected a list of states");
            for (size_t i = 0; i < states.size(); ++i) {
                PathScope ps(ctx_, i);
                if (!transitions) {
                    L.states.push_back(ReadState(states[i], machine));
                    continue;
                }
                // The first pass has already checked the name and stored the state under this same
                // path, so the string conversion and the index hold without further checks. Both
                // passes must build the path in the same way.
                const int index = c_.FindState(layer_, Hash(machine + "." + states[i]["name"].get<std::string>()));
                if (states[i].contains("transitions")) {
                    PathScope pt(ctx_, "transitions");
                    auto list = ReadTransitions(states[i]["transitions"], machine, false);
                    c_.layers[static_cast<size_t>(layer_)].states[static_cast<size_t>(index)].transitions = std::move(list);
                }
            }
        }
        if (j.contains("stateMachines")) {
            PathScope p(ctx_, "stateMachines");
            const Json& machines = j["stateMachines"];
            if (!machines.is_array()) ctx_.Fail("expected a list of state machines");
            for (size_t i = 0; i < machines.size(); ++i) {
                PathScope pm(ctx_, i);
                // Nested machines can't carry weights, any-state transitions or a default state;
                // those belong to the layer.
                OnlyKeys(machines[i], ctx_, {"name", "states", "stateMachines"});
                // The nested machine's own name replaces the path prefix and isn't appended to it.
                // A state "Windmill" in machine "Dunks" is "Dunks.Windmill" at whatever depth the
                // machine sits, so machines of the same name in one layer share one set of state
                // names.
                ReadMachine(machines[i], RequireString(machines[i], "name", ctx_), transitions);
            }
        }
    }

    // Builds a state without its transitions; ReadMachine adds those in the second pass. A state
    // with neither clip nor blend tree is accepted as an empty one.
    AnimatorState ReadState(const Json& j, const std::string& machine) {
        OnlyKeys(j, ctx_, {"name", "clip", "blendTree", "speed", "loop", "transitions"});
        AnimatorState s;
        s.name = RequireString(j, "name", ctx_);
        s.fullPath = machine + "." + s.name;
        s.fullPathHash = Hash(s.fullPath);
        s.shortNameHash = Hash(s.name);
        // Full paths must be unique within the layer because FindState returns the first match.
        // The same short name in differently named machines is allowed.
        for (const AnimatorState& other : c_.layers[static_cast<size_t>(layer_)].states)
            if (other.fullPathHash == s.fullPathHash) ctx_.Fail("state '" + s.fullPath + "' appears twice");
        if (j.contains("speed")) {
            PathScope p(ctx_, "speed");
            Codec<float>::Read(j["speed"], s.speed, ctx_);
            // The range is symmetric, so a negative speed is valid.
            CheckWithin(s.speed, -kMaxAnimationSpeed, kMaxAnimationSpeed, ctx_);
        }
        if (j.contains("clip") && !j["clip"].is_null()) {
            PathScope p(ctx_, "clip");
            s.clip = LoadClip(j["clip"], ctx_);
            // The clip supplies the looping default here, and a blend tree does so in
            // ReadBlendTree. The state's own "loop" is read after both so that it can override
            // them.
            s.loop = s.clip->loop;
            NoteClip(*s.clip);
        }
        if (j.contains("blendTree")) {
            PathScope p(ctx_, "blendTree");
            if (s.clip) ctx_.Fail("a state has a clip or a blend tree, not both");
            ReadBlendTree(j["blendTree"], s);
        }
        ReadOptional(j, "loop", s.loop, ctx_);
        return s;
    }

    void ReadBlendTree(const Json& j, AnimatorState& s) {
        OnlyKeys(j, ctx_, {"parameter", "children"});
        const std::string param = RequireString(j, "parameter", ctx_);
        // Stored as an index, which also marks the state as a blend tree for isBlendTree(). The
        // type check matters because -1 and a non-float parameter are both refused here.
        s.blendParameter = c_.FindParameter(Hash(param));
        if (s.blendParameter < 0 ||
            c_.parameters[static_cast<size_t>(s.blendParameter)].type != AnimatorControllerParameterType::Float)
            ctx_.Fail("blend parameter '" + param + "' is not a float parameter");
        PathScope p(ctx_, "children");
        // The conditional yields a temporary, and binding it to a const reference keeps it alive
        // until the method ends. An absent list becomes null and fails the array check below.
        const Json& kids = j.contains("children") ? j["children"] : Json();
        if (!kids.is_array() || kids.empty()) ctx_.Fail("a blend tree needs a list of children");
        for (size_t i = 0; i < kids.size(); ++i) {
            PathScope pc(ctx_, i);
            OnlyKeys(kids[i], ctx_, {"clip", "threshold"});
            BlendChild child;
            if (!kids[i].contains("clip")) ctx_.Fail("missing 'clip'");
            {
                PathScope pcl(ctx_, "clip");
                child.clip = LoadClip(kids[i]["clip"], ctx_);
            }
            ReadOptional(kids[i], "threshold", child.threshold, ctx_);
            // Equal neighbours pass and only a drop fails: 0, 1, 1 is accepted, 0, 1, 0.5 is not.
            // A child without a threshold keeps 0, so leaving it out after a positive one fails as
            // well.
            if (!s.children.empty() && child.threshold < s.children.back().threshold)
                ctx_.Fail("thresholds must rise");
            // One looping child is enough to make the whole tree loop, unless the state's "loop"
            // says otherwise.
            s.loop = s.loop || child.clip->loop;
            NoteClip(*child.clip);
            s.children.push_back(std::move(child));
        }
        // Keeps the maximum over all layers, so a buffer of this many floats can take the
        // BlendWeights output of any state in the controller.
        c_.maxBlendChildren = std::max(c_.maxBlendChildren, static_cast<int>(s.children.size()));
    }

    // Records what a clip writes besides poses: the bones it scales and the parameters its curves
    // drive. Each curve must match a declared float parameter, so a clip that is valid by itself
    // can still fail in a controller that lacks the parameter.
    void NoteClip(const AnimationClip& clip) {
        for (const BoneTrack& t : clip.tracks)
            if (!t.scale.empty()) c_.scaledBones[static_cast<int>(t.bone)] = true;
        for (const ClipCurve& cc : clip.curves) {
            const int p = c_.FindParameter(cc.parameterHash);
            if (p < 0 || c_.parameters[static_cast<size_t>(p)].type != AnimatorControllerParameterType::Float)
                ctx_.Fail("clip '" + clip.name + "' drives '" + cc.parameter + "', which is not a float parameter");
            c_.parameters[static_cast<size_t>(p)].curveDriven = true;
        }
    }

    int Resolve(const std::string& to, const std::string& machine) {
        int s = c_.FindState(layer_, Hash(to));
        const auto& states = c_.layers[static_cast<size_t>(layer_)].states;
        // FindState also matches short names, so a hit counts here only if its full path matches.
        // With "Windmill" written inside "Dunks", the first lookup may land on a "Windmill" of
        // another machine; it is dropped and "Dunks.Windmill" is looked up instead.
        if (s >= 0 && states[static_cast<size_t>(s)].fullPathHash == Hash(to)) return s;
        s = c_.FindState(layer_, Hash(machine + "." + to));
        if (s < 0) ctx_.Fail("no state '" + to + "' in layer '" + c_.layers[static_cast<size_t>(layer_)].name + "'");
        return s;
    }

    std::vector<AnimatorTransition> ReadTransitions(const Json& j, const std::string& machine, bool anyState) {
        if (!j.is_array()) ctx_.Fail("expected a list of transitions");
        std::vector<AnimatorTransition> out;
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope p(ctx_, i);
            out.push_back(ReadTransition(j[i], machine, anyState));
        }
        return out;
    }

    AnimatorTransition ReadTransition(const Json& j, const std::string& machine, bool anyState) {
        OnlyKeys(j, ctx_, {"to", "when", "exitTime", "duration", "offset", "interruption", "canTransitionToSelf"});
        AnimatorTransition t;
        {
            const std::string to = RequireString(j, "to", ctx_);
            PathScope p(ctx_, "to");
            t.destination = Resolve(to, machine);
        }
        // A null exitTime means the same as none. The flag is needed because exitTime has a
        // default of 1, which alone would not show whether the content asked for it.
        if (j.contains("exitTime") && !j["exitTime"].is_null()) {
            t.hasExitTime = true;
            ReadOptional(j, "exitTime", t.exitTime, ctx_);
        }
        ReadOptional(j, "duration", t.duration, ctx_);
        ReadOptional(j, "offset", t.offset, ctx_);
        if (t.duration < 0.0f) ctx_.Fail("the duration is negative");
        // The key passes the field check for every transition but takes effect only in the
        // any-state list.
        if (anyState) ReadOptional(j, "canTransitionToSelf", t.canTransitionToSelf, ctx_);
        if (j.contains("interruption")) {
            PathScope p(ctx_, "interruption");
            t.interruption = ReadInterruption(j["interruption"]);
        }
        if (j.contains("when")) {
            PathScope p(ctx_, "when");
            if (!j["when"].is_array()) ctx_.Fail("expected a list of conditions");
            for (size_t i = 0; i < j["when"].size(); ++i) {
                PathScope pc(ctx_, i);
                t.conditions.push_back(ReadCondition(j["when"][i]));
            }
        }
        // With neither a condition nor an exit time, nothing would decide when the transition
        // starts. For any-state transitions an exit time alone is not enough, as the next check
        // shows.
        if (t.conditions.empty() && !t.hasExitTime) ctx_.Fail("a transition needs conditions or an exit time");
        if (anyState && t.conditions.empty()) ctx_.Fail("an any-state transition needs conditions");
        return t;
    }

    TransitionInterruptionSource ReadInterruption(const Json& j) {
        static const std::pair<const char*, TransitionInterruptionSource> names[] = {
            {"none", TransitionInterruptionSource::None},
            {"source", TransitionInterruptionSource::Source},
            {"destination", TransitionInterruptionSource::Destination},
            {"sourceThenDestination", TransitionInterruptionSource::SourceThenDestination},
            {"destinationThenSource", TransitionInterruptionSource::DestinationThenSource},
        };
        // A value that isn't a string skips the search and ends in the same failure as an unknown
        // name, which lists the accepted ones.
        if (j.is_string())
            for (const auto& n : names)
                if (j.get_ref<const std::string&>() == n.first) return n.second;
        std::vector<const char*> expected;
        for (const auto& n : names) expected.push_back(n.first);
        FailUnknownValue(ctx_, j, expected);
    }

    // [parameter] or [parameter, "true"|"false"] for bools and triggers; [parameter, op, number] with
    // op one of ">", "<", "==", "!=" for floats and ints.
    AnimatorCondition ReadCondition(const Json& j) {
        if (!j.is_array() || j.empty() || j.size() > 3 || !j[0].is_string())
            ctx_.Fail("a condition is [parameter], [parameter, \"true\"|\"false\"] or [parameter, op, number]");
        AnimatorCondition c;
        const std::string name = j[0].get<std::string>();
        c.parameter = c_.FindParameter(Hash(name));
        if (c.parameter < 0) ctx_.Fail("no parameter '" + name + "'");
        const auto type = c_.parameters[static_cast<size_t>(c.parameter)].type;
        const bool boolean = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
        // A lone parameter is read as a test for "true". An operator that isn't a string becomes
        // empty text, which no test below accepts.
        const std::string op = j.size() > 1 && j[1].is_string() ? j[1].get<std::string>() : (j.size() == 1 ? "true" : "");
        if (boolean) {
            if (j.size() > 2 || (op != "true" && op != "false")) ctx_.Fail("'" + name + "' is tested with \"true\" or \"false\"");
            if (type == AnimatorControllerParameterType::Trigger && op == "false") ctx_.Fail("a trigger is tested set only");
            c.mode = op == "true" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
            return c;
        }
        if (j.size() != 3) ctx_.Fail("'" + name + "' is tested as [parameter, op, number]");
        // Floats can be compared with ">" and "<" only; "==" and "!=" require an int parameter and
        // otherwise end in the unknown test error.
        if (op == ">") c.mode = AnimatorConditionMode::Greater;
        else if (op == "<") c.mode = AnimatorConditionMode::Less;
        else if (op == "==" && type == AnimatorControllerParameterType::Int) c.mode = AnimatorConditionMode::Equals;
        else if (op == "!=" && type == AnimatorControllerParameterType::Int) c.mode = AnimatorConditionMode::NotEqual;
        else ctx_.Fail("unknown test '" + op + "' for '" + name + "'");
        PathScope p(ctx_, 2);
        Codec<float>::Read(j[2], c.threshold, ctx_);
        // The threshold is a float even for int parameters. The upper bound, 2147483520, is the
        // largest float below 2^31, so a threshold within the range still fits an int when
        // converted.
        if (type == AnimatorControllerParameterType::Int) CheckWithin(c.threshold, -2147483648.0, 2147483520.0, ctx_);
        return c;
    }

    AnimatorController& c_;
    ReadContext& ctx_;
    // Index of the layer being read, -1 until the first ReadLayer call; FindState answers -1 for
    // that value.
    int layer_ = -1;
};

// Reports a ContentError by returning null with the message in error; other exceptions pass
// through. The name is set here because FromJson doesn't know the path.
std::shared_ptr<AnimatorController> LoadControllerFile(const std::string& path, std::string& error) {
    ReadContext ctx(path);
    try {
        Json j = ReadJsonFile(path);
        auto c = AnimatorController::FromJson(j, ctx);
        c->name = path;
        return c;
    } catch (const ContentError& e) {
        error = e.what();
    }
    return nullptr;
}

// The comma expression registers the loader as a side effect of initializing this constant during
// static initialization. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool controllerLoaderRegistered =
    (Assets::RegisterLoader<AnimatorController>(LoadControllerFile), true);

}  // namespace

// Parameters may be absent, but at least one layer is required. The parameters are read first
// whatever the key order in the JSON, since the layers refer to them by index.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, ReadContext& ctx) {
    OnlyKeys(j, ctx, {"parameters", "layers"});
    auto c = std::make_shared<AnimatorController>();
    ControllerReader reader(*c, ctx);
    if (j.contains("parameters")) {
        PathScope p(ctx, "parameters");
        reader.ReadParameters(j["parameters"]);
    }
    PathScope p(ctx, "layers");
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) ctx.Fail("a controller needs a list of layers");
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        PathScope pl(ctx, i);
        reader.ReadLayer(j["layers"][i]);
    }
    return c;
}

}  // namespace cs
