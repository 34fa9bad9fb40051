#pragma once
// Base component with typed instantiate, component, find and broadcast helpers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cs {

class Script : public Behaviour {
    CS_COMPONENT(Script, Behaviour)
public:
    /// A clone of the source object.
    static GameObject* Instantiate(GameObject* source) { return ::cs::Instantiate(source); }
    static GameObject* Instantiate(GameObject* source, const Vector3& position, const Quaternion& rotation) {
        return ::cs::Instantiate(source, position, rotation);
    }
    /// A clone of the object carrying source; returns the clone's matching component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(T* source) {
        return ::cs::Instantiate(source);
    }
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(T* source, const Vector3& position, const Quaternion& rotation) {
        return ::cs::Instantiate(source, position, rotation);
    }
    /// The T of a new clone of the template object (null when the template has none).
    template <class T>
    static T* Instantiate(GameObject* source) {
        GameObject* clone = ::cs::Instantiate(source);
        return clone ? clone->GetComponent<T>() : nullptr;
    }

    /// The active object named template name + " *", else a new clone given that name (both logged).
    static GameObject* InstantiateIfNotPresent(GameObject* tmpl);
    /// The same without the log lines, returning the T of the found or new object.
    template <class T>
    static T* InstantiateIfNotPresent(GameObject* tmpl) {
        GameObject* go = FindOrCreateStarred(tmpl, false);
        return go ? go->GetComponent<T>() : nullptr;
    }

    /// Adds a T to this component's own object.
    template <class T>
    T* AddComponent() {
        return gameObject()->AddComponent<T>();
    }
    template <class T>
    static T* AddComponentTo(GameObject* go) {
        return go ? go->AddComponent<T>() : nullptr;
    }
    template <class T>
    static T* AddComponentTo(Component* c) {
        return c ? c->gameObject()->AddComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetComponentFrom(GameObject* go) {
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetComponentFrom(Component* c) {
        return c ? c->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<T*> GetComponentsFrom(GameObject* go) {
        return go ? go->GetComponents<T>() : std::vector<T*>{};
    }
    /// Every T on the object and on its active descendants.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenFrom(GameObject* go) {
        std::vector<T*> out;
        if (go) CollectActive(go, out);
        return out;
    }
    template <class T>
    static std::vector<T*> GetComponentsInChildrenFrom(Component* c) {
        return GetComponentsInChildrenFrom<T>(c ? c->gameObject() : nullptr);
    }
    /// The first T on this object, else on its parent, and so on up to the root.
    template <class T>
    T* GetComponentUpwards() const {
        return GetComponentUpwardsFrom<T>(gameObject());
    }
    template <class T>
    static T* GetComponentUpwardsFrom(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    static T* GetComponentUpwardsFrom(Component* c) {
        return GetComponentUpwardsFrom<T>(c ? c->gameObject() : nullptr);
    }
    /// One T on an active loaded object, or null.
    template <class T>
    static T* FindObjectOfType() {
        return ::cs::FindObjectOfType<T>();
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        return ::cs::FindObjectsOfType<T>();
    }
    /// A typed copy; an element that is not a T is left out with a log line.
    template <class T, class O>
    static std::vector<T*> ConvertObjectArray(const std::vector<O*>& objects) {
        std::vector<T*> out;
        out.reserve(objects.size());
        for (O* o : objects) {
            if (T* t = dynamic_cast<T*>(o))
                out.push_back(t);
            else
                Log::Error("ConvertObjectArray: an element is not of the requested type");
        }
        return out;
    }
    /// Sends the message to every loaded T; one without a handler is skipped silently.
    template <class T>
    static int SendMessageToObjectsOfType(std::string_view name, const MessageArg& data = {}) {
        return ::cs::SendMessageToObjectsOfType<T>(name, data);
    }
    /// Sends the message to every loaded object, receiver not required.
    static int BroadcastToAll(std::string_view name, const MessageArg& data = {});

private:
    static GameObject* FindOrCreateStarred(GameObject* tmpl, bool log);
    template <class T>
    static void CollectActive(GameObject* go, std::vector<T*>& out) {
        go->GetComponents(out);
        for (Transform* child : go->transform()->children())
            if (child->gameObject()->activeInHierarchy()) CollectActive(child->gameObject(), out);
    }
};

}  // namespace cs
