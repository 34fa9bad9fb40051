#pragma once
// Registration of a component class: in its .cpp, inside its namespace, write CS_REGISTER_COMPONENT(Name).
#include <type_traits>

#include "platform/content/Fields.h"
#include "platform/core/ComponentType.h"

namespace cs {

template <class T>
ComponentType& BuildComponentType(const char* name) {
    static ComponentType t;
    t.name = name;
    t.base = &T::Super::StaticType();
    t.cppType = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.create = []() -> Component* { return new T(); };
    t.fields = t.base->fields;
    if constexpr (std::is_same_v<decltype(&T::Describe), void (*)(Fields<T>&)>) {
        Fields<T> f(t.fields);
        T::Describe(f);
    }
    if constexpr (std::is_same_v<decltype(&T::Messages), void (*)(MessageMap<T>&)>) {
        MessageMap<T> m(t.messages);
        T::Messages(m);
    }
    t.messages.insert(t.messages.end(), t.base->messages.begin(), t.base->messages.end());
    ComponentType::Register(t);
    return t;
}

}  // namespace cs

#define CS_REGISTER_COMPONENT(T)                                                  \
    ::cs::ComponentType& T::StaticType() {                                        \
        static ::cs::ComponentType& type = ::cs::BuildComponentType<T>(#T);       \
        return type;                                                              \
    }                                                                             \
    namespace {                                                                   \
    [[maybe_unused]] const bool csRegistered##T = (T::StaticType(), true);        \
    }
