/*
 * Connects a component to the engine services that act for it: enabling, messages, routines and
 * timed messages. Names are hashed on the way, and routines are looked up by that hash and their
 * owner. Per-frame moments that a class doesn't override end in MarkMissing, which takes them off
 * the visiting lists.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Log.h"

namespace cs {

// Built by hand because FillComponentType needs a Super to inherit from, and this is the root.
// With create left null it can't be instantiated by type.
ComponentType& Component::StaticType() {
    static ComponentType t = [] {
        ComponentType c;
        c.name = "Component";
        c.cppType = &typeid(Component);
        return c;
    }();
    return t;
}

CS_REGISTER_CORE_COMPONENT(Behaviour)

void Component::MarkMissing(Moment m) {
    // The mark goes on the record shared by the whole class, so one instance's call tells for all
    // of them.
    const_cast<ComponentType&>(Type()).MarkMomentMissing(m);
    if (static_cast<int>(m) >= kListedMoments) return;
    int& listed = momentIndex_[static_cast<int>(m)];
    // Encodes the slot as a pending removal without losing it: 0 becomes -2 and 3 becomes -5,
    // while -1 still means not listed. The same formula turns -5 back into 3.
    if (listed >= 0) listed = -2 - listed;  // the engine drops the entry after this call
}

void Component::SetEnabledFlag(bool on) { Engine::Current().SetComponentEnabled(this, on); }

void Component::OnRenderImage(RenderTexture*, RenderTexture*) {}

int Component::SendMessage(std::string_view name, const MessageArg& arg, SendMessageOptions o) const {
    return cs::SendMessage(gameObject_, name, arg, o);
}
int Component::BroadcastMessage(std::string_view name, const MessageArg& arg, SendMessageOptions o) const {
    return cs::BroadcastMessage(gameObject_, name, arg, o);
}
int Component::SendMessageUpwards(std::string_view name, const MessageArg& arg, SendMessageOptions o) const {
    return cs::SendMessageUpwards(gameObject_, name, arg, o);
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
    if (!live_) {
        Log::Error("Coroutine '" + std::string(name) + "' couldn't be started because the game object '" +
                   gameObject_->name() + "' is inactive!");
        return {};
    }
    return Engine::Current().routines().Start(this, HashName(name), std::move(routine));
}

void Behaviour::Invoke(std::string_view methodName, float delay) {
    const uint32_t hash = HashName(methodName);
    // Own handlers come before the base's, so the first match is the most derived one. The hash
    // rejects most entries cheaply; the name comparison settles collisions.
    for (const MessageEntry& e : Type().messages)
        if (e.hash == hash && methodName == e.name) {
            Engine::Current().ScheduleInvoke(this, &e, delay);
            return;
        }
    Log::Error("Trying to Invoke method: " + Type().name + "." + std::string(methodName) + " couldn't be called.");
}

// A null entry stands for every handler.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }

void Behaviour::CancelInvoke(std::string_view methodName) {
    const uint32_t hash = HashName(methodName);
    // Goes on after a match, so a base handler of the same name is cancelled too.
    for (const MessageEntry& e : Type().messages)
        if (e.hash == hash && methodName == e.name) Engine::Current().CancelInvokes(this, &e);
}

void Component::StopRoutine(std::string_view name) { Engine::Current().routines().StopByName(this, HashName(name)); }
void Component::StopRoutine(RoutineHandle h) { Engine::Current().routines().Stop(h); }
void Component::StopAllRoutines() { Engine::Current().routines().StopAll(this); }
int Component::RunningRoutineCount(std::string_view name) const {
    return Engine::Current().routines().CountByName(this, HashName(name));
}

}  // namespace cs
