/*
 * Delivers a named message to component handlers and counts the calls made. The public sends
 * differ in which objects they walk: the target alone, its subtree or its ancestors. Each hands
 * active objects to DeliverMessage, which searches the handler table of each component, and then
 * reports a message that reached no handler.
 */
#include "platform/core/Messages.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cs {

int DeliverMessage(GameObject* go, uint32_t hash, std::string_view name, const MessageArg& arg) {
    int calls = 0;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        for (const MessageEntry& e : c->Type().messages) {
            // The hash rejects most entries cheaply; the name comparison settles the case of two
            // names sharing a hash.
            if (e.hash != hash || name != e.name) continue;
            // A handler refusing its argument is not counted, so a required message may log the
            // missing receiver as well.
            if (e.invoke(c, arg))
                ++calls;
            else
                Log::Error("Failed to call function " + std::string(name) + " of class " + c->Type().name +
                           ": the argument does not fit");
            break;  // a class's own handler hides its base's of the same name
        }
    }
    return calls;
}

static void MissingReceiver(std::string_view name, int calls, SendMessageOptions o) {
    if (calls == 0 && o == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(name) + " has no receiver!");
}

int SendMessage(GameObject* target, std::string_view name, const MessageArg& arg, SendMessageOptions o) {
    int calls = 0;
    // A null or inactive target counts as zero calls and can still be reported below.
    if (target && target->activeInHierarchy()) calls = DeliverMessage(target, HashName(name), name, arg);
    MissingReceiver(name, calls, o);
    return calls;
}

static int Broadcast(GameObject* go, uint32_t hash, std::string_view name, const MessageArg& arg) {
    // Stops before the children, so an inactive object cuts off its whole subtree.
    if (!go->activeInHierarchy()) return 0;
    int calls = DeliverMessage(go, hash, name, arg);
    const auto& children = go->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) calls += Broadcast(children[i]->gameObject(), hash, name, arg);
    return calls;
}

int BroadcastMessage(GameObject* target, std::string_view name, const MessageArg& arg, SendMessageOptions o) {
    int calls = target ? Broadcast(target, HashName(name), name, arg) : 0;
    MissingReceiver(name, calls, o);
    return calls;
}

int SendMessageUpwards(GameObject* target, std::string_view name, const MessageArg& arg, SendMessageOptions o) {
    int calls = 0;
    const uint32_t hash = HashName(name);
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy()) calls += DeliverMessage(t->gameObject(), hash, name, arg);
    MissingReceiver(name, calls, o);
    return calls;
}

}  // namespace cs
