#pragma once
// The engine world: every object, scene, routine and per-frame list, and the frame loop.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/WorldContext.h"

namespace cs {

/// One loaded scene (or the kept-objects scene) and its root objects in order.
struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    bool isLoaded = true;
    bool isKeptScene = false;
    std::vector<GameObject*> roots;
};

/// A platform layer plugged into the frame loop (physics, animation, render, input, audio, scenes).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Step 1: read devices.
    virtual void PollInput() {}
    /// Step 2, after FixedUpdate: advance the simulation and send contact callbacks.
    virtual void FixedStep(float /*dt*/) {}
    /// Step 5: after Update and routines.
    virtual void Animate(float /*dt*/) {}
    /// Step 7: after LateUpdate.
    virtual void Render() {}
    /// Step 8, after deferred destroys.
    virtual void EndFrame() {}
    /// Before the objects of a scene are destroyed by a single load or unload.
    virtual void SceneUnloading(SceneData& /*scene*/) {}
    /// Called before the world tears its objects down.
    virtual void Shutdown() {}
};

class RoutineScheduler;
class CloneContext;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The world that handles, lookups and static calls refer to (the newest one until another is
    /// made current). Calling it with no world alive is a programming error and aborts.
    static Engine& Current();
    static bool HasCurrent();
    void MakeCurrent();

    /// The world's own state (clock, input, screen, settings, singletons, events): see WorldContext.
    WorldContext& context() { return *context_; }

    /// One frame: input, fixed steps, Update, routines, animation, LateUpdate, render, end of frame.
    /// The world is current for the whole step; the one current before is current again after it.
    void Step(float frameDelta);

    // Modules.
    template <class M>
    M* FindModule() const {
        // Modules are nearly always asked for by their own class: match that first, by the type
        // record's address (type_info's == falls back to comparing names on every miss), RTTI walks after.
        for (auto& m : modules_) {
            const auto& module = *m;
            if (&typeid(module) == &typeid(M)) return static_cast<M*>(m.get());
        }
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    /// Finds the module of type M or adds a default-constructed one.
    template <class M>
    M& GetModule() {
        if (M* m = FindModule<M>()) return *m;
        auto owned = std::make_unique<M>();
        M& ref = *owned;
        modules_.push_back(std::move(owned));
        return ref;
    }
    void AddModule(std::unique_ptr<EngineModule> m) { modules_.push_back(std::move(m)); }

    // Objects.
    ObjectTable& objects() { return objects_; }
    GameObject* CreateObject(std::string name, SceneData* scene = nullptr);
    /// A dormant object for a template tree (never awake, never found, owned by the world).
    GameObject* CreateTemplateObject(std::string name);
    Component* AddComponent(GameObject* go, std::unique_ptr<Component> c);
    /// False when no object of this world outside the templates (active or not) holds a component of
    /// type t or of a class derived from it, so a search for one can end at once.
    bool MayHold(const ComponentType& t) const {
        return t.index < 0 || (static_cast<size_t>(t.index) < typeCounts_.size() && typeCounts_[t.index] > 0);
    }
    void SetActive(GameObject* go, bool on);
    void SetComponentEnabled(Component* c, bool on);
    void SetParent(Transform* child, Transform* parent);
    /// Dormant deep copy (same name), references inside the tree remapped to the copy.
    GameObject* CloneDormant(GameObject* original);
    /// Moves a dormant root into a scene (without waking it; see ActivateScene).
    void AdoptRoot(GameObject* dormantRoot, SceneData* scene);
    /// Deep copy of a template or live object; the clone's name gets "(Clone)".
    GameObject* Clone(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation);
    /// Deferred to the end of the frame (or of the first frame after delay scaled seconds).
    void Destroy(Object* o, float delay = 0.0f);
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(GameObject* go);

    // Scenes.
    SceneData* CreateScene(std::string name, std::string path = {});
    SceneData* activeScene() const { return activeScene_; }
    void SetActiveScene(SceneData* s) { activeScene_ = s; }
    SceneData* keptScene() const { return keptScene_.get(); }
    const std::vector<std::unique_ptr<SceneData>>& scenes() const { return scenes_; }
    /// Destroys a scene's objects now and forgets it.
    void UnloadScene(SceneData* s);
    /// Runs Awake/OnEnable for the active objects of a freshly built scene, in hierarchy order.
    void ActivateScene(SceneData* s);
    /// Calls f on every root of loaded scenes and kept objects.
    template <class F>
    void ForEachRoot(F&& f) const {
        for (auto& s : scenes_)
            for (size_t i = 0; i < s->roots.size(); ++i) f(s->roots[i]);
        for (size_t i = 0; i < keptScene_->roots.size(); ++i) f(keptScene_->roots[i]);
    }

    RoutineScheduler& routines() { return *routines_; }

    /// Calls handler on target after delay scaled seconds (Behaviour::Invoke).
    void ScheduleInvoke(Component* target, const MessageEntry* handler, float delay);
    /// Drops target's pending timed messages (only those of handler when one is given).
    void CancelInvokes(Component* target, const MessageEntry* handler);

    /// Tells components that the application was paused or resumed / is quitting.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    /// Fatal content or start-up error: the runner stops with this message.
    void SetFatalError(std::string message);
    const std::string& fatalError() const { return fatalError_; }

    /// Frame counters for diagnostics.
    size_t updateListSize() const { return momentLists_[0].size(); }

private:
    friend class Component;
    friend class GameObject;
    void Register(Object* o);
    void Unregister(Object* o);
    void MarkHierarchy(GameObject* go, bool parentActive);
    void WakeTree(GameObject* go);
    void WakeComponent(Component* c);
    void SleepTree(GameObject* go);
    void SleepComponent(Component* c);
    void AddMoments(Component* c);
    void RemoveMoments(Component* c);
    void RunMoment(int moment);
    void RunStarts();
    void RunInvokes();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroyCallbacks(GameObject* go);
    void FreeTree(GameObject* go);
    void CountComponent(const Component* c, int delta);
    void DetachRoot(GameObject* go);
    static void SetSceneOfTree(GameObject* go, SceneData* scene);
    void CompactMoments();
    void DestroyEverything();
    void Untemplate(GameObject* go, SceneData* scene);
    GameObject* CloneNode(GameObject* src, CloneContext& ctx, std::vector<std::pair<Component*, Component*>>& pairs);

    void StepFrame(float frameDelta);
    void RunFixedSteps();
    void Unlink();
    friend class WorldScope;
    static bool IsAlive(const Engine* world);
    /// Makes world current (or none); the context pointer the facades read follows it.
    static void SetCurrent(Engine* world);

    // Declared first: the context outlives the modules and objects that read it while they go.
    std::unique_ptr<WorldContext> context_;
    ObjectTable objects_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    std::unique_ptr<SceneData> keptScene_;
    SceneData* activeScene_ = nullptr;
    std::vector<GameObject*> templates_;
    std::vector<int> typeCounts_;  ///< components held, by type record index, counting each base record too
    std::vector<Component*> momentLists_[kListedMoments];
    bool momentHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    /// Trees being woken now (WakeTree calls inside one another).
    int wakingTrees_ = 0;
    struct PendingDestroy {
        Ref<Object> target;
        double time;
    };
    std::vector<PendingDestroy> destroyQueue_;
    struct PendingInvoke {
        Ref<Component> target;
        const MessageEntry* handler;
        double time;
        int frame;  ///< scheduled in this frame: fires in a later one
    };
    std::vector<PendingInvoke> invokes_;
    std::unique_ptr<RoutineScheduler> routines_;
    double fixedAccumulator_ = 0.0;
    int nextSceneHandle_ = 1;
    std::string fatalError_;
    Engine* previous_ = nullptr;  ///< current when this world was made (always alive or null)
    Engine* older_ = nullptr;     ///< the live worlds, newest first
    Engine* newer_ = nullptr;
};

/// Makes a world current for a scope and the previous one current again at its end.
class WorldScope {
public:
    explicit WorldScope(Engine& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    Engine* previous_;
};

// Free functions in the style of the engine's Object statics.
/// Clone of a template or live object at the root of the active scene (or under parent).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Clone of the object holding component; returns the clone's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* src = component->gameObject();
    GameObject* clone = Instantiate(src, position, rotation, parent);
    const auto& from = src->components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] == component) return static_cast<T*>(clone->components()[i]);
    return nullptr;
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    Transform* t = component->transform();
    return Instantiate(component, t->position(), t->rotation(), parent);
}
void Destroy(Object* o, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
    Destroy(static_cast<Object*>(r.get()), delay);
}
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(GameObject* go);

/// First active component of type T in loaded scenes and kept objects.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        if (!Engine::Current().MayHold(T::StaticType())) return nullptr;
    Engine::Current().ForEachRoot([&](GameObject* root) {
        if (!found) found = root->GetComponentInChildren<T>(includeInactive);
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>)
        if (!Engine::Current().MayHold(T::StaticType())) return out;
    Engine::Current().ForEachRoot([&](GameObject* root) { root->GetComponentsInChildren(out, includeInactive); });
    return out;
}

/// Sends name to every active object holding a T (each object once); a missing receiver is no error.
template <class T>
int SendMessageToObjectsOfType(std::string_view name, const MessageArg& arg = {}) {
    int n = 0;
    GameObject* last = nullptr;
    for (T* t : FindObjectsOfType<T>()) {
        GameObject* go = t->gameObject();
        if (go == last) continue;
        last = go;
        n += SendMessage(go, name, arg, SendMessageOptions::DontRequireReceiver);
    }
    return n;
}

}  // namespace cs
