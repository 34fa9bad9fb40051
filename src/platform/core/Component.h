#pragma once
#include <cstddef>
#include <new>
#include <string_view>

#include "platform/core/ComponentPool.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace cs {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
class RenderTexture;
template <class C>
class Fields;
class CloneContext;

/// Base of everything attached to a GameObject. The engine calls the virtual moments below in the
/// documented order; override only the ones needed (an Update that is not overridden is never visited).
class Component : public Object {
public:
    using Super = Component;
    static ComponentType& StaticType();
    virtual const ComponentType& Type() const { return StaticType(); }
    static void Describe(Fields<Component>&) {}
    static void Messages(MessageMap<Component>&) {}

    // Components live in the engine's pooled blocks (a destroyed one's block serves the next of its size).
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ComponentPool::Free(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    GameObject* gameObject() const { return gameObject_; }
    /// Its object's name (empty before it is on one): naming a component names its object.
    const std::string& name() const override;
    void SetName(std::string n) override;
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    int SendMessage(std::string_view name, const MessageArg& arg = {},
                    SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
    int BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                         SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
    int SendMessageUpwards(std::string_view name, const MessageArg& arg = {},
                           SendMessageOptions o = SendMessageOptions::RequireReceiver) const;

    /// Enabled flag of the component itself (always true for components without one).
    bool enabledSelf() const { return enabled_; }
    /// Enabled and on an object active in the hierarchy: the component receives its moments.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle moments.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { MarkMissing(Moment::Update); }
    virtual void LateUpdate() { MarkMissing(Moment::LateUpdate); }
    virtual void FixedUpdate() { MarkMissing(Moment::FixedUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics moments, delivered to the components of the rigid body's object. A class that does
    // not override a Stay callback is no longer called for it.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) { MarkMissing(Moment::CollisionStay); }
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) { MarkMissing(Moment::TriggerStay); }
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Animation and render moments.
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnWillRenderObject() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    /// A component that overrides this is an image effect of its camera (see render).
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination);
    virtual bool HasRenderImage() const { return false; }

    /// After Instantiate copied the described fields from source: copy any further runtime state.
    virtual void OnCloned(const Component& /*source*/, CloneContext& /*ctx*/) {}

    // Routines: started and stopped by name; they end when the component is disabled or destroyed.
    /// Runs the routine's first step inside this call; null handle when the component is not active.
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    RoutineHandle StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    /// Stops every running instance of that name on this component.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Number of running routines of that name on this component.
    int RunningRoutineCount(std::string_view name) const;

protected:
    void SetEnabledFlag(bool on);

private:
    friend class Engine;
    friend class GameObject;
    void MarkMissing(Moment m);
    static inline const std::string kNoName;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;      ///< OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    int momentIndex_[kListedMoments] = {-1, -1, -1};
};

/// A component with an enabled switch.
class Behaviour : public Component {
    CS_COMPONENT(Behaviour, Component)
public:
    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool on) { SetEnabledFlag(on); }

    /// Timed message: calls this component's handler `methodName` (its message table) after delay
    /// seconds of scaled time, at the earliest the next frame, after the frame's routines. It fires
    /// while the component exists, enabled or not. A name without a handler logs and schedules nothing.
    void Invoke(std::string_view methodName, float delay);
    /// Cancels every pending timed message of this component, or those of one name.
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
};

}  // namespace cs
