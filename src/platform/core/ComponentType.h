#pragma once
// The record each component class registers: its name, factory, content fields and message table.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Messages.h"

namespace cs {

class Collider;
class Component;
class ReadContext;
class CloneContext;

/// One content field of a component or record type. The host pointer is a Component* for
/// component fields and a pointer to the record itself for record fields.
struct FieldInfo {
    std::string name;
    std::function<void(const nlohmann::json&, void* host, ReadContext&)> read;
    std::function<void(const void* src, void* dst, CloneContext&)> copy;
    /// For fields that hold references, assets or sound cues: adds "PATH: not set" (or "PATH: empty
    /// list") for each part of the field's value that holds nothing; PATH is the field's JSON path
    /// below `path`. Null for plain values.
    std::function<void(const void* host, const std::string& path, std::vector<std::string>& unset)> unwired;
    /// Declared in Describe with Optional(): content may leave it unset.
    bool optional = false;
    /// Declared with OptionalBeside(type): unset is fine on an object that also carries that type.
    std::string optionalBeside;
};

/// Per-frame calls a class may have; a class found not to override one is no longer visited. The
/// first three have per-frame lists in the engine; the Stay callbacks are skipped by the physics layer.
enum class Moment : uint8_t { Update = 0, LateUpdate = 1, FixedUpdate = 2, CollisionStay = 3, TriggerStay = 4 };
/// Moments the engine keeps a list of components for (Update, LateUpdate, FixedUpdate).
constexpr int kListedMoments = 3;

class ComponentType {
public:
    std::string name;
    const ComponentType* base = nullptr;
    const std::type_info* cppType = nullptr;  ///< the class this record was built for
    Component* (*create)() = nullptr;  ///< null for abstract classes
    std::vector<FieldInfo> fields;     ///< base fields first
    std::vector<MessageEntry> messages;  ///< own handlers first, then the base's
    int index = -1;  ///< dense number given at registration; -1 for unregistered records
    /// The class or one of its bases overrides a trigger callback (Enter, Stay or Exit).
    bool hearsTriggers = false;

    bool IsA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(std::string_view n) const;
    bool HasMoment(Moment m) const { return (missingMoments_ & (1u << static_cast<int>(m))) == 0; }
    void MarkMomentMissing(Moment m) { missingMoments_ |= 1u << static_cast<int>(m); }

    /// Registered concrete and abstract types by class name.
    static const ComponentType* Find(std::string_view name);
    static void Register(ComponentType& t);

private:
    uint32_t missingMoments_ = 0;
};

/// Fills what the core knows of T's record: name, base, factory and message table (own handlers
/// first). The content layer adds the fields (CS_REGISTER_COMPONENT in content/Register.h).
template <class T>
void FillComponentType(ComponentType& t, const char* name) {
    t.name = name;
    t.base = &T::Super::StaticType();
    t.cppType = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.create = []() -> Component* { return new T(); };
    t.fields = t.base->fields;
    // A callback no class below Component declares is still Component's own member.
    using TriggerCallback = void (Component::*)(Collider*);
    t.hearsTriggers = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCallback> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>;
    if constexpr (std::is_same_v<decltype(&T::Messages), void (*)(MessageMap<T>&)>) {
        MessageMap<T> m(t.messages);
        T::Messages(m);
    }
    t.messages.insert(t.messages.end(), t.base->messages.begin(), t.base->messages.end());
}

/// The record of a core component that has no content fields of its own.
template <class T>
ComponentType& BuildCoreComponentType(const char* name) {
    static ComponentType t;
    FillComponentType<T>(t, name);
    ComponentType::Register(t);
    return t;
}

}  // namespace cs

/// Registration of a core component class (no content fields): in its .cpp, inside its namespace.
#define CS_REGISTER_CORE_COMPONENT(T)                                               \
    ::cs::ComponentType& T::StaticType() {                                          \
        static ::cs::ComponentType& type = ::cs::BuildCoreComponentType<T>(#T);     \
        return type;                                                                \
    }                                                                               \
    namespace {                                                                     \
    [[maybe_unused]] const bool csRegistered##T = (T::StaticType(), true);          \
    }

/// Put first in a component class: names its base and gives it a type record.
#define CS_COMPONENT(T, Base)                                                  \
public:                                                                        \
    using Super = Base;                                                        \
    static ::cs::ComponentType& StaticType();                                  \
    const ::cs::ComponentType& Type() const override { return StaticType(); } \
                                                                               \
private:
