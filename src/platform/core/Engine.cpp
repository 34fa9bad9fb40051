/*
 * Keeps worlds of game objects and drives each one frame by frame. Enabling a component enters it
 * in the per-moment lists and, until it has started, in the start queue; the frame loop walks
 * both. Disabling or destroying it leaves null holes in those lists, which are closed at the end
 * of the frame. User callbacks run in the middle of this work and may add, disable or destroy
 * things, so state flags are set before the callback they guard and queue entries are copied or
 * emptied before use. Several worlds may be alive, but at most one is current.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Clone.h"

namespace cs {

namespace {
Engine* gCurrent = nullptr;
Engine* gNewest = nullptr;  // the live worlds, linked newest first
}  // namespace

// The current world, its object table and its context are switched together here; changing
// gCurrent alone would leave handles and context readers on another world.
void Engine::SetCurrent(Engine* world) {
    gCurrent = world;
    ObjectTable::current_ = world ? &world->objects_ : nullptr;
    WorldContext::current_ = world ? world->context_.get() : nullptr;
}

// Compares addresses and does not read through the argument, so a pointer to a world that has
// already ended may be passed.
bool Engine::IsAlive(const Engine* world) {
    for (const Engine* w = gNewest; w; w = w->older_)
        if (w == world) return true;
    return false;
}

Engine::Engine()
    : context_(std::make_unique<WorldContext>()),
      keptScene_(std::make_unique<SceneData>()),
      routines_(std::make_unique<RoutineScheduler>()) {
    keptScene_->name = "DontDestroyOnLoad";
    keptScene_->isKeptScene = true;
    // CreateScene hands out handles from 1 upwards, so -1 cannot clash with a loaded scene.
    keptScene_->handle = -1;
    for (auto& list : momentLists_) list.reserve(1024);
    startQueue_.reserve(256);
    destroyQueue_.reserve(256);
    invokes_.reserve(64);
    older_ = gNewest;
    if (gNewest) gNewest->newer_ = this;
    gNewest = this;
    // Must be read before SetCurrent, which overwrites gCurrent with this world.
    previous_ = gCurrent;
    SetCurrent(this);
}

// Makes this world current first, so that callbacks and static calls made during teardown reach
// it. Modules are shut down while the objects still exist, but are freed only after
// DestroyEverything, which still calls their SceneUnloading.
Engine::~Engine() {
    Engine* saved = gCurrent;  // null or alive, like every world's previous_
    SetCurrent(this);
    for (auto& m : modules_) m->Shutdown();
    DestroyEverything();
    routines_->Clear();
    modules_.clear();
    context_->Clear();
    // A world that was current hands over to the one before it; if another world was current, that
    // one stays so.
    SetCurrent(saved == this ? previous_ : saved);
    Unlink();
}

void Engine::Unlink() {
    // Keeps every previous_ alive or null. If A, B and C were made in turn and B ends, C's
    // previous_ changes from B to A.
    for (Engine* w = gNewest; w; w = w->older_)
        if (w->previous_ == this) w->previous_ = previous_;
    if (older_) older_->newer_ = newer_;
    if (newer_) newer_->older_ = older_;
    if (gNewest == this) gNewest = older_;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        Log::Error("No engine world is alive: create an Engine before using the engine");
        std::abort();
    }
    return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }
void Engine::MakeCurrent() { SetCurrent(this); }

void WorldContext::NoWorld() {
    // Logs and aborts when there is no world. The abort after it keeps this function from
    // returning even if a world is current.
    Engine::Current();
    std::abort();
}

WorldScope::WorldScope(Engine& world) : previous_(Engine::HasCurrent() ? &Engine::Current() : nullptr) {
    world.MakeCurrent();
}

WorldScope::~WorldScope() {
    // A previous world that ended inside the scope is not brought back.
    if (previous_ && Engine::IsAlive(previous_)) Engine::SetCurrent(previous_);
}

void Engine::DestroyEverything() {
    // Roots are taken from the back until none is left, because DestroyObjectNow removes each from
    // the list and its callbacks may add more.
    for (auto& s : scenes_) {
        for (auto& m : modules_) m->SceneUnloading(*s);
        while (!s->roots.empty()) DestroyObjectNow(s->roots.back());
    }
    scenes_.clear();
    while (!keptScene_->roots.empty()) DestroyObjectNow(keptScene_->roots.back());
    // Templates are freed without OnDisable or OnDestroy. FreeTree does not touch templates_, so
    // the list can be walked in place and cleared afterwards.
    for (GameObject* t : templates_) FreeTree(t);
    templates_.clear();
    activeScene_ = nullptr;
}

// ---------------------------------------------------------------- frame loop

void Engine::Step(float frameDelta) {
    WorldScope scope(*this);
    StepFrame(frameDelta);
}

void Engine::StepFrame(float frameDelta) {
    Time::PerWorld& t = context_->Get<Time::PerWorld>();
    // Written as a negated comparison so that NaN becomes 0 too, not just negative values.
    if (!(frameDelta >= 0.0f)) frameDelta = 0.0f;
    // Only the real-time clock receives the uncapped delta. With a frame of 0.5 s, a maximum of
    // 0.1 and a time scale of 2, unscaledDeltaTime is 0.1, deltaTime is 0.2 and
    // realtimeSinceStartup grows by 0.5.
    const float unscaled = std::min(frameDelta, t.maximumDeltaTime);
    t.timeScale = Time::EffectiveTimeScale(t.timeScale);
    ++t.frameCount;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.unscaledTime += unscaled;
    t.realtimeSinceStartup += frameDelta;

    for (auto& m : modules_) m->PollInput();
    // Needed in every frame, even one too short for a fixed step, since it also moves t.time and
    // timeSinceLevelLoad forward.
    RunFixedSteps();

    // Fixed steps run the starts as well, but a frame may have none; this call gives newly enabled
    // components their Start before Update.
    RunStarts();
    RunMoment(static_cast<int>(Moment::Update));
    routines_->ResumeFrame();
    RunInvokes();
    for (auto& m : modules_) m->Animate(t.deltaTime);
    RunMoment(static_cast<int>(Moment::LateUpdate));
    for (auto& m : modules_) m->Render();

    routines_->ResumeEndOfFrame();
    ProcessDestroys();
    for (auto& m : modules_) m->EndFrame();
    // Second pass, for destroys requested by EndFrame, so they do not wait for the next frame.
    ProcessDestroys();
    // Comes after the moment passes because closing holes moves entries, which would upset a loop
    // still walking a list.
    CompactMoments();
}

void Engine::RunFixedSteps() {
    // Fixed steps catch up with the scaled frame time.
    Time::PerWorld& t = context_->Get<Time::PerWorld>();
    // Time that does not fill a whole step is carried over. With a step of 0.02 and a scaled frame
    // of 0.05, two steps run and 0.01 stays for the next frame.
    fixedAccumulator_ += t.deltaTime;
    const float frameDeltaScaled = t.deltaTime;
    const double frameStart = t.time;
    // The small tolerance lets a step run when rounding leaves the sum just short of it. The
    // accumulator may then drop slightly below zero, which the next frame makes up for.
    while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        // During a step, deltaTime and time hold the fixed values, so code reading them in
        // FixedUpdate gets the step's clock. Both are put back after the loop.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.time = t.fixedTime;
        RunStarts();
        RunMoment(static_cast<int>(Moment::FixedUpdate));
        for (auto& m : modules_) m->FixedStep(t.fixedDeltaTime);
        routines_->ResumeFixed();
        t.inFixedTimeStep = false;
    }
    t.deltaTime = frameDeltaScaled;
    // Counted from the time saved at the frame's start, not from fixedTime, which can lag behind
    // by the unspent remainder.
    t.time = frameStart + frameDeltaScaled;
    t.timeSinceLevelLoad += frameDeltaScaled;
}

void Engine::RunStarts() {
    // The size is read again on each turn, so components queued by a Start are started in this
    // same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the checks, so that a component skipped here for being disabled can be
        // queued again by WakeComponent.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // a disabled component starts when next enabled
        // Set before the call: if Start disables and re-enables its own component, WakeComponent
        // will not queue a second Start.
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

// A component's place in a moment list: its index, -1 when not listed, or -2 - index once the base
// implementation of that moment ran on it (its class lacks the moment; the entry is dropped after the
// call, with no type lookup per call).
namespace {
// For example, -5 gives index 3 and -2 gives index 0; codes of 0 and above are already the index.
// Callers must rule out -1 first.
int ListedAt(int code) { return code >= 0 ? code : -2 - code; }
}  // namespace

void Engine::RunMoment(int moment) {
    // One loop per moment, so the call is a fixed virtual slot rather than a switch per component.
    auto run = [this, moment](auto call) {
        auto& list = momentLists_[moment];
        // The count is fixed up front, so components listed during the pass wait for the next one.
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // Null entries are holes left by RemoveMoments. A component is listed as soon as it is
            // enabled, so one enabled in mid-pass may be met here before its Start and is passed
            // over.
            if (!c || !c->started_) continue;
            call(c);
            // The list may have grown (reallocated) during the call; c is still alive until end of frame.
            const int code = c->momentIndex_[moment];
            if (code < -1) [[unlikely]] {
                // Looks the slot up from the code, so an entry marked -5 empties slot 3. The hole
                // remains until CompactMoments.
                momentLists_[moment][ListedAt(code)] = nullptr;
                c->momentIndex_[moment] = -1;
                momentHoles_ = true;
            }
        }
    };
    switch (static_cast<Moment>(moment)) {
        case Moment::Update: run([](Component* c) { c->Update(); }); break;
        case Moment::LateUpdate: run([](Component* c) { c->LateUpdate(); }); break;
        case Moment::FixedUpdate: run([](Component* c) { c->FixedUpdate(); }); break;
        case Moment::CollisionStay:
        case Moment::TriggerStay: break;  // not listed: the physics layer delivers them
    }
}

void Engine::CompactMoments() {
    if (!momentHoles_) return;
    momentHoles_ = false;
    for (int m = 0; m < kListedMoments; ++m) {
        auto& list = momentLists_[m];
        // w is the next free place and never passes r, so the list is packed in place and keeps
        // its order. [A, null, B] becomes [A, B], and B's stored index changes from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->momentIndex_[m] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
}

void Engine::AddMoments(Component* c) {
    for (int m = 0; m < kListedMoments; ++m) {
        // An index other than -1 means the component is already listed; adding it again would call
        // it twice per pass.
        if (c->momentIndex_[m] != -1 || !c->Type().HasMoment(static_cast<Moment>(m))) continue;
        c->momentIndex_[m] = static_cast<int>(momentLists_[m].size());
        momentLists_[m].push_back(c);
    }
}

void Engine::RemoveMoments(Component* c) {
    for (int m = 0; m < kListedMoments; ++m) {
        if (c->momentIndex_[m] == -1) continue;
        // The slot is emptied rather than erased, since RunMoment may be walking this list and the
        // other components' stored indices must stay valid.
        momentLists_[m][ListedAt(c->momentIndex_[m])] = nullptr;
        c->momentIndex_[m] = -1;
        momentHoles_ = true;
    }
}

// ---------------------------------------------------------------- objects

void Engine::Register(Object* o) { o->slot_ = objects_.Add(o, o->serial_); }

void Engine::Unregister(Object* o) {
    objects_.Remove(o->slot_);
    // Slot 0 marks an object as unregistered; the destroy functions test for it to ignore objects
    // already gone.
    o->slot_ = 0;
}

GameObject* Engine::CreateObject(std::string name, SceneData* scene) {
    // With neither a given nor an active scene, a new one is made, and CreateScene also makes it
    // the active one.
    if (!scene) scene = activeScene_ ? activeScene_ : CreateScene("Untitled");
    auto* go = new GameObject();
    go->name_ = std::move(name);
    go->scene_ = scene;
    Register(go);
    // The Transform is attached by hand because AddComponent refuses one. It is therefore the
    // first entry in components_, which owns its pointers until FreeTree or DestroyComponentNow
    // deletes them.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    go->transform_ = t.get();
    Register(t.get());
    CountComponent(t.get(), 1);
    go->components_.push_back(t.release());
    scene->roots.push_back(go);
    go->activeInHierarchy_ = go->activeSelf_;
    return go;
}

GameObject* Engine::CreateTemplateObject(std::string name) {
    auto* go = new GameObject();
    go->name_ = std::move(name);
    // Set before CountComponent runs, which skips templates. A template belongs to no scene and is
    // held by templates_ instead.
    go->isTemplate_ = true;
    Register(go);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    go->transform_ = t.get();
    Register(t.get());
    CountComponent(t.get(), 1);
    go->components_.push_back(t.release());
    templates_.push_back(go);
    return go;
}

// Takes ownership in every case: when it returns null, the rejected component is freed on return.
Component* Engine::AddComponent(GameObject* go, std::unique_ptr<Component> owned) {
    if (!go || !owned) return nullptr;
    if (dynamic_cast<Transform*>(owned.get())) {
        Log::Error("Can't add a second Transform to " + go->name());
        return nullptr;
    }
    Component* c = owned.release();
    const ComponentType& type = c->Type();
    // Compares the object's exact class with the one in its type record. A mismatch is only logged
    // and the component is still added.
    if (type.cppType && *type.cppType != typeid(*c))
        Log::Error("A component class derived from " + type.name + " lacks CS_COMPONENT: its moments follow " +
                   type.name);
    c->gameObject_ = go;
    Register(c);
    CountComponent(c, 1);
    go->components_.push_back(c);
    // Waking comes last, so Awake and OnEnable find the component registered, counted and attached
    // to its object.
    if (!go->isTemplate_ && go->activeInHierarchy_) WakeComponent(c);
    return c;
}

void Engine::CountComponent(const Component* c, int delta) {
    if (c->gameObject_->isTemplate_) return;  // templates are never found
    // Counts the base records too: with D derived from B, adding one D raises both counts, so
    // MayHold is true for B as well. Removal must pass -1 while gameObject_ is still valid.
    for (const ComponentType* t = &c->Type(); t; t = t->base) {
        if (t->index < 0) continue;
        if (static_cast<size_t>(t->index) >= typeCounts_.size()) typeCounts_.resize(t->index + 1, 0);
        typeCounts_[t->index] += delta;
    }
}

void Engine::WakeComponent(Component* c) {
    GameObject* go = c->gameObject_;
    // Awake runs once per component, even for a disabled one, provided its object is active.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may itself have deactivated the object, disabled the component or
    // asked for its destruction. The live_ test prevents a second OnEnable.
    if (!go->activeInHierarchy_ || !c->enabled_ || c->live_ || c->destroyRequested()) return;
    // Set, with the lists filled, before OnEnable, so that a component disabling itself there is
    // taken out properly by SleepComponent.
    c->live_ = true;
    AddMoments(c);
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(Ref<Component>(c));
    }
    c->OnEnable();
}

void Engine::SleepComponent(Component* c) {
    if (!c->live_) return;
    // Cleared first, so a nested call returns at once and OnDisable is not repeated. awoken_ and
    // started_ are kept, so enabling again runs neither Awake nor Start a second time.
    c->live_ = false;
    RemoveMoments(c);
    routines_->StopAll(c);
    c->OnDisable();
}

// Sets flags only and calls no user code. Callers run it before WakeTree or SleepTree, so the
// first callback already sees the whole tree in its new state.
void Engine::MarkHierarchy(GameObject* go, bool parentActive) {
    go->activeInHierarchy_ = parentActive && go->activeSelf_;
    for (Transform* child : go->transform_->children_) MarkHierarchy(child->gameObject(), go->activeInHierarchy_);
}

void Engine::WakeTree(GameObject* go) {
    if (!go->activeInHierarchy_) return;
    // Counts nested calls; SetParent reads it to tell whether some tree is being woken right now.
    ++wakingTrees_;
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
        WakeComponent(go->components_[i]);  // a callback may deactivate the object: the rest stays asleep
    auto& children = go->transform_->children_;
    for (size_t i = 0; i < children.size() && go->activeInHierarchy_; ++i) WakeTree(children[i]->gameObject());
    --wakingTrees_;
}

void Engine::SleepTree(GameObject* go) {
    // Relies on MarkHierarchy having cleared the flag. A node that a callback has made active
    // again is left alone, along with its children.
    if (go->activeInHierarchy_) return;
    for (size_t i = 0; i < go->components_.size(); ++i) SleepComponent(go->components_[i]);
    auto& children = go->transform_->children_;
    for (size_t i = 0; i < children.size(); ++i) SleepTree(children[i]->gameObject());
}

void Engine::SetActive(GameObject* go, bool on) {
    if (!go || go->activeSelf_ == on) return;
    go->activeSelf_ = on;
    // A template only remembers the flag; its components are not woken or put to sleep.
    if (go->isTemplate_) return;
    Transform* parent = go->transform_->parent_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    // Under an inactive parent nothing changes in effect yet. The stored activeSelf_ counts once
    // an ancestor is activated and MarkHierarchy comes down the tree.
    if (!parentActive) return;
    MarkHierarchy(go, true);
    if (on)
        WakeTree(go);
    else
        SleepTree(go);
}

void Engine::SetComponentEnabled(Component* c, bool on) {
    if (!c || c->enabled_ == on) return;
    c->enabled_ = on;
    if (c->gameObject_->isTemplate_ || !c->gameObject_->activeInHierarchy_) return;
    if (on)
        WakeComponent(c);
    else
        SleepComponent(c);
}

void Engine::SetSceneOfTree(GameObject* go, SceneData* scene) {
    go->scene_ = scene;
    for (Transform* c : go->transform_->children_) SetSceneOfTree(c->gameObject(), scene);
}

void Engine::DetachRoot(GameObject* go) {
    // A template has no scene, so this does nothing for one.
    if (SceneData* s = go->scene_) std::erase(s->roots, go);
}

void Engine::SetParent(Transform* child, Transform* parent) {
    GameObject* go = child->gameObject();
    // Refuses a parent that is the child itself or lies below it, as the tree would then contain a
    // loop.
    if (parent == child->parent_ || parent == child || (parent && parent->IsChildOf(child))) return;
    if (child->parent_)
        child->parent_->RemoveChild(child);
    else
        DetachRoot(go);
    child->parent_ = parent;
    if (go->isTemplate_) {
        // templates_ holds only the roots of template trees; a template under a parent is freed
        // along with it.
        if (parent) std::erase(templates_, go); else templates_.push_back(go);
    }
    if (parent) {
        parent->children_.push_back(child);
        SetSceneOfTree(go, parent->gameObject()->scene_);
    } else if (!go->isTemplate_) {
        if (!go->scene_) go->scene_ = activeScene_ ? activeScene_ : CreateScene("Untitled");
        go->scene_->roots.push_back(go);
    }
    child->MarkDirty();
    if (go->isTemplate_) return;
    // Must be read before MarkHierarchy overwrites it; comparing old and new decides whether the
    // tree wakes, sleeps or is left as it is.
    bool wasActive = go->activeInHierarchy_;
    MarkHierarchy(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
    // A child taken out of a tree while that tree wakes (by an Awake or OnEnable above it) is no longer
    // on the waking's way: it wakes where it now stands.
    if (go->activeInHierarchy_ && (!wasActive || wakingTrees_ > 0)) WakeTree(go);
    if (!go->activeInHierarchy_ && wasActive) SleepTree(go);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->isTemplate_) return;
    if (go->transform_->parent_) {
        // Only whole trees are kept: a child goes with its root.
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (go->scene_ == keptScene_.get()) return;
    // Must come before SetSceneOfTree, because DetachRoot uses scene_ to find the list to remove
    // the root from.
    DetachRoot(go);
    SetSceneOfTree(go, keptScene_.get());
    keptScene_->roots.push_back(go);
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* o, float delay) {
    if (!o || o->slot_ == 0) return;
    if (dynamic_cast<Transform*>(o)) {
        Log::Error("Can't destroy Transform component of '" + o->name() + "'. Destroy the GameObject instead.");
        return;
    }
    // Marks the object at once, so WakeComponent will not enable a component already due to go. A
    // delayed target stays usable until its time.
    if (delay <= 0.0f) o->destroyRequested_ = true;
    // The due time is on the scaled clock: a delay of 2 requested at time 10 falls due at 12. A
    // negative delay counts as 0.
    destroyQueue_.push_back({Ref<Object>(o), Time::time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* o) {
    if (!o || o->slot_ == 0) return;
    if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
}

void Engine::ProcessDestroys() {
    // Index loop: OnDestroy may ask for more destroys, handled in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A copy, because destroy callbacks may add to the queue and move its storage.
        PendingDestroy p = destroyQueue_[i];
        Object* o = p.target.get();
        if (!o) {
            destroyQueue_[i].target.Reset();
            continue;
        }
        if (p.time > Time::time + 1e-9) continue;  // delayed
        // Emptied before the destroy, so the entry cannot be handled again and is dropped by the
        // erase below. Delayed entries with a living target stay queued.
        destroyQueue_[i].target.Reset();
        DestroyImmediate(o);
    }
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return p.target.serial() == 0 || !p.target; });
}

void Engine::DestroyCallbacks(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i];
        // Components that never had Awake get no OnDestroy. The flag is cleared first so that the
        // callback cannot run twice.
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    auto& children = go->transform_->children_;
    for (size_t i = 0; i < children.size(); ++i) DestroyCallbacks(children[i]->gameObject());
}

void Engine::FreeTree(GameObject* go) {
    // Children were detached from their parent's list by the caller's loop below.
    auto children = std::move(go->transform_->children_);
    // Works on a list moved out of the Transform, so freeing a child does not alter the list being
    // walked. Children are freed before their parent.
    for (Transform* child : children) {
        child->parent_ = nullptr;
        FreeTree(child->gameObject());
    }
    for (Component* c : go->components_) {
        routines_->StopAll(c);
        RemoveMoments(c);
        // Reads the component's type and object, so it has to run before either is deleted.
        CountComponent(c, -1);
        Unregister(c);
    }
    // Deleted in reverse order, so the Transform, which was added first, goes last.
    for (auto it = go->components_.rbegin(); it != go->components_.rend(); ++it) delete *it;
    go->components_.clear();
    Unregister(go);
    delete go;
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (go->slot_ == 0) return;
    go->destroyRequested_ = true;
    if (!go->isTemplate_) {
        // The whole subtree is disabled (OnDisable) before any OnDestroy, parents before children.
        bool wasActive = go->activeInHierarchy_;
        // Has to precede SleepTree, which returns at once for an object still marked active.
        MarkHierarchy(go, false);
        if (wasActive) SleepTree(go);
        DestroyCallbacks(go);
    }
    if (go->slot_ == 0) return;
    Transform* t = go->transform_;
    if (t->parent_)
        t->parent_->RemoveChild(t);
    else
        DetachRoot(go);
    t->parent_ = nullptr;
    if (go->isTemplate_) std::erase(templates_, go);
    FreeTree(go);
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->slot_ == 0) return;
    SleepComponent(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // Repeated although SleepComponent does the same: that call returns early for a component that
    // is not live, and OnDisable or OnDestroy may have started routines since.
    routines_->StopAll(c);
    RemoveMoments(c);
    std::erase(go->components_, c);
    CountComponent(c, -1);
    Unregister(c);
    delete c;
}

// ---------------------------------------------------------------- scenes

SceneData* Engine::CreateScene(std::string name, std::string path) {
    auto s = std::make_unique<SceneData>();
    // Handles only count up, so that of an unloaded scene is not given out again.
    s->handle = nextSceneHandle_++;
    s->name = std::move(name);
    s->path = std::move(path);
    SceneData* raw = s.get();
    scenes_.push_back(std::move(s));
    if (!activeScene_) activeScene_ = raw;
    return raw;
}

void Engine::UnloadScene(SceneData* s) {
    if (!s || s->isKeptScene) return;
    // Modules are told while the scene's objects still exist, so they can still look at them.
    for (auto& m : modules_) m->SceneUnloading(*s);
    while (!s->roots.empty()) DestroyObjectNow(s->roots.back());
    if (activeScene_ == s) activeScene_ = nullptr;
    std::erase_if(scenes_, [s](const std::unique_ptr<SceneData>& p) { return p.get() == s; });
    // Falls back to the oldest remaining scene. With none left the active scene stays null, and
    // CreateObject makes one on demand.
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

void Engine::ActivateScene(SceneData* s) {
    // Flags are set for all roots before any is woken, so the first Awake already sees the other
    // roots as active.
    for (size_t i = 0; i < s->roots.size(); ++i) MarkHierarchy(s->roots[i], true);
    // A root may leave the scene while it wakes (kept across loads): wake the roots the scene had.
    const std::vector<GameObject*> roots = s->roots;
    for (GameObject* root : roots) WakeTree(root);
}

// ---------------------------------------------------------------- timed messages

void Engine::ScheduleInvoke(Component* target, const MessageEntry* handler, float delay) {
    const Clock& t = context_->clock;
    const double wait = delay > 0.0f ? delay : 0.0;  // a NaN or negative delay waits for the next frame
    // Storing the frame number keeps a message from firing in the frame that scheduled it: one
    // with delay 0 made in frame 7 is due in frame 8.
    invokes_.push_back({Ref<Component>(target), handler, t.time + wait, t.frameCount});
}

void Engine::CancelInvokes(Component* target, const MessageEntry* handler) {
    // Matching entries are emptied, not erased, because a handler may call this while RunInvokes
    // walks the list by index. A null handler matches all of the target's messages.
    for (PendingInvoke& p : invokes_)
        if (p.target.get() == target && (!handler || p.handler == handler)) p.target.Reset();
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    const Clock& t = context_->clock;
    // Index loop over the entries present now: a handler may invoke again (next frame) or cancel.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        PendingInvoke p = invokes_[i];
        Component* c = p.target.get();
        if (!c || p.frame >= t.frameCount || p.time > t.time + 1e-9) continue;
        // Emptied before the call, so the message fires once whatever the handler does; the entry
        // itself is erased after the loop.
        invokes_[i].target.Reset();
        if (!p.handler->invoke(c, MessageArg{}))
            Log::Error("Failed to call function " + std::string(p.handler->name) + " of class " + c->Type().name +
                       ": it needs an argument");
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.target; });
}

// ---------------------------------------------------------------- misc

void Engine::SendApplicationPause(bool paused) {
    ForEachRoot([&](GameObject* root) {
        // Components are gathered before any is called, so callbacks that change the tree do not
        // disturb the walk. The active check comes right before each call and skips those an
        // earlier callback disabled.
        std::vector<Component*> all;
        root->GetComponentsInChildren(all);
        for (Component* c : all)
            if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    });
}

void Engine::SendApplicationQuit() {
    ForEachRoot([&](GameObject* root) {
        std::vector<Component*> all;
        root->GetComponentsInChildren(all);
        for (Component* c : all)
            if (c->isActiveAndEnabled()) c->OnApplicationQuit();
    });
}

void Engine::SetFatalError(std::string message) {
    // The first error is kept and later ones are ignored, since they may only follow from it.
    if (fatalError_.empty()) fatalError_ = std::move(message);
}

// ---------------------------------------------------------------- statics

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Engine::Current().Clone(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Current().Clone(original, parent, &position, &rotation);
}

// The free functions act on whichever world is current, here on its destroy queue; with no world
// alive, Current() aborts.
void Destroy(Object* o, float delay) { Engine::Current().Destroy(o, delay); }
void DestroyImmediate(Object* o) { Engine::Current().DestroyImmediate(o); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

}  // namespace cs
