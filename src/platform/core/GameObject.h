#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace cs {

struct SceneData;

/// A scene object: name, tag, layer, active switch, a Transform and ordered components.
class GameObject final : public Object {
public:
    /// A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");

    const std::string& name() const override { return name_; }
    void SetName(std::string n) override { name_ = std::move(n); }
    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    /// True for the dormant objects of a template (never awake, never found).
    bool isTemplate() const { return isTemplate_; }
    SceneData* scene() const { return scene_; }

    const std::vector<Component*>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        if (const ComponentType* record = OwnRecord<T>()) {
            for (Component* c : components_)
                if (c->Type().IsA(*record)) return static_cast<T*>(c);
            return nullptr;
        }
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        if (const ComponentType* record = OwnRecord<T>()) {
            for (Component* c : components_)
                if (c->Type().IsA(*record)) out.push_back(static_cast<T*>(c));
            return;
        }
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// Self first, then the ancestors (active objects only, like the engine it mirrors).
    template <class T>
    T* GetComponentInParent() const;

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    /// Adds a registered component type by name; null when unknown.
    Component* AddComponent(std::string_view typeName);

    // Lookups over loaded scenes and kept objects.
    /// Active object by name, or by path from a root ("Menus/Arcade").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    GameObject() = default;

    /// T's type record when T is a component class with a record of its own: a component is a T
    /// exactly when its record's base chain holds it, which is cheaper to walk than the RTTI.
    /// Null for other classes (interfaces, classes sharing a base's record), asked by dynamic_cast.
    template <class T>
    static const ComponentType* OwnRecord() {
        if constexpr (std::is_base_of_v<Component, T>) {
            static const ComponentType* const record =
                T::StaticType().cppType && *T::StaticType().cppType == typeid(T) ? &T::StaticType() : nullptr;
            return record;
        } else {
            return nullptr;
        }
    }

    std::string name_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    SceneData* scene_ = nullptr;
    std::vector<Component*> components_;  ///< owned; the Transform is first
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy_ && !go->isTemplate_) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
inline const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : kNoName; }
inline void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}
inline Transform* Component::transform() const { return gameObject_->transform(); }
inline const std::string& Component::tag() const { return gameObject_->tag(); }
inline bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

}  // namespace cs
