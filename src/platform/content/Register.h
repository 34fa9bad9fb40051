#pragma once
// Registration of a component class: in its .cpp, inside its namespace, write CS_REGISTER_COMPONENT(Name).
#include <type_traits>

#include "platform/content/Fields.h"
#include "platform/core/ComponentType.h"

namespace cs {

/// The core's record of T plus its content fields (the base's first, then T's Describe).
template <class T>
ComponentType& BuildComponentType(const char* name) {
    static ComponentType t;
    FillComponentType<T>(t, name);
    if constexpr (std::is_same_v<decltype(&T::Describe), void (*)(Fields<T>&)>) {
        Fields<T> f(t.fields);
        T::Describe(f);
    }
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
