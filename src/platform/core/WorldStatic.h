#pragma once
// Static facades whose values live in the current world. A facade is an empty constant object, so
// `Time::deltaTime`, `Screen::width = 800` and `SingletonScript<T>::instance.get()` read and write
// the current world's state with the syntax of plain statics, and no value is shared between worlds.
//
//   struct Time {
//       struct PerWorld { float deltaTime = 0; ... };           // the world's values, with defaults
//       static constexpr WorldField<&PerWorld::deltaTime> deltaTime{};
//   };
//   static constexpr WorldStatic<std::vector<int>> scores{};    // a value of its own in each world
//
// Members of struct values are reached with `->` (`VirtualFingers::layout->leftButton`); templates
// that deduce from their arguments (std::min) need the value spelled out (`Time::deltaTime.value()`).
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/WorldContext.h"

namespace cs {

namespace detail {
/// The reading and writing operators shared by the facades; Derived::value() gives the world's T&.
template <class Derived, class T>
class WorldValueOps {
public:
    operator T&() const { return self().value(); }
    /// Struct members through `->`; a pointer value is returned as it is (`Camera::current->...`).
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return self().value();
        else
            return &self().value();
    }
    const Derived& operator=(const T& v) const {
        self().value() = v;
        return self();
    }
    template <class U>
    const Derived& operator+=(const U& v) const {
        self().value() += v;
        return self();
    }
    template <class U>
    const Derived& operator-=(const U& v) const {
        self().value() -= v;
        return self();
    }
    const Derived& operator++() const {
        ++self().value();
        return self();
    }
    const Derived& operator--() const {
        --self().value();
        return self();
    }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

template <class M>
struct MemberTraits;
template <class O, class T>
struct MemberTraits<T O::*> {
    using Owner = O;
    using Type = T;
};
}  // namespace detail

/// A facade field: member `Member` of the current world's `Owner` (a typed slot of its context).
template <auto Member>
class WorldField
    : public detail::WorldValueOps<WorldField<Member>, typename detail::MemberTraits<decltype(Member)>::Type> {
    using Owner = typename detail::MemberTraits<decltype(Member)>::Owner;
    using T = typename detail::MemberTraits<decltype(Member)>::Type;

public:
    using detail::WorldValueOps<WorldField<Member>, T>::operator=;
    constexpr WorldField() = default;
    /// The current world's value.
    T& value() const { return WorldContext::Current().Get<Owner>().*Member; }
};

/// A static variable with one value per world, default-constructed in each (game code's statics).
template <class T>
class WorldStatic : public detail::WorldValueOps<WorldStatic<T>, T> {
public:
    using detail::WorldValueOps<WorldStatic<T>, T>::operator=;
    constexpr WorldStatic() = default;
    T& value() const { return WorldContext::Current().GetAt<T>(this); }
};

/// A static handle with one target per world (the cache of a scene singleton).
template <class T>
class WorldRef {
public:
    constexpr WorldRef() = default;
    Ref<T>& ref() const { return WorldContext::Current().GetAt<Ref<T>>(this); }
    T* get() const { return ref().get(); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const WorldRef& operator=(T* target) const {
        ref() = Ref<T>(target);
        return *this;
    }
    void Reset() const { ref().Reset(); }
};

}  // namespace cs
