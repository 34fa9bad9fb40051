#pragma once
// A component that records every lifecycle moment it receives, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs::test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

class Probe : public Behaviour {
    CS_COMPONENT(Probe, Behaviour)
public:
    /// Label given to the next Probe constructed (so Awake inside AddComponent already has it).
    static inline std::string nextLabel;
    std::string label = "probe";
    /// Moves its object to the kept scene in Awake, as an application root does.
    bool keepOnAwake = false;
    Probe() {
        if (!nextLabel.empty()) label = std::exchange(nextLabel, {});
    }
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    static void Describe(Fields<Probe>& f) { f.Add("label", &Probe::label).Add("keepOnAwake", &Probe::keepOnAwake); }

    void Awake() override {
        Note("Awake", onAwake);
        if (keepOnAwake) DontDestroyOnLoad(gameObject());
    }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* moment, const std::function<void(Probe&)>& hook) {
        Trace().push_back(label + "." + moment);
        if (hook) hook(*this);
    }
};

/// Trace entries, optionally without the per-frame ones.
inline std::vector<std::string> TraceWithout(std::initializer_list<const char*> moments) {
    std::vector<std::string> out;
    for (const std::string& s : Trace()) {
        bool skip = false;
        for (const char* m : moments) skip = skip || s.ends_with(std::string(".") + m);
        if (!skip) out.push_back(s);
    }
    return out;
}

}  // namespace cs::test
