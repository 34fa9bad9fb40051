#pragma once
// Named-message dispatch: each component class lists its handlers by name in one table.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Hash.h"
#include "platform/core/Object.h"

namespace cs {

class Component;
class GameObject;

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

/// The optional argument of a message: bool, int (and enums), float, text, an object handle, or (through
/// Value) a value of any other type.
class MessageArg {
public:
    enum class Kind : uint8_t { None, Bool, Int, Float, String, Object, Value };

    MessageArg() = default;
    MessageArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    MessageArg(int v) : kind_(Kind::Int), i_(v) {}
    MessageArg(float v) : kind_(Kind::Float), f_(v) {}
    MessageArg(double v) : kind_(Kind::Float), f_(static_cast<float>(v)) {}
    MessageArg(const char* s) : kind_(Kind::String), s_(s) {}
    MessageArg(std::string_view s) : kind_(Kind::String), s_(s) {}
    MessageArg(const std::string& s) : kind_(Kind::String), s_(s) {}
    template <class E>
        requires(std::is_enum_v<E> && !std::is_same_v<E, SendMessageOptions>)
    MessageArg(E e) : kind_(Kind::Int), i_(static_cast<int>(e)) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    MessageArg(T* o) : kind_(Kind::Object), o_(o) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    MessageArg(const Ref<T>& r) : kind_(Kind::Object), o_(r.get()) {}

    /// Any other value, passed by address for the length of the send: a handler taking exactly a T
    /// (by value or const reference) receives a copy.
    template <class T>
    static MessageArg Value(const T& v) {
        MessageArg a;
        a.kind_ = Kind::Value;
        a.value_ = &v;
        a.valueType_ = &typeid(T);
        return a;
    }

    Kind kind() const { return kind_; }
    bool AsBool() const { return i_ != 0; }
    int AsInt() const { return i_; }
    float AsFloat() const { return kind_ == Kind::Int ? static_cast<float>(i_) : f_; }
    std::string_view AsString() const { return s_; }
    Object* AsObject() const { return o_.get(); }
    /// The value given to Value() when it is a T, else null.
    template <class T>
    const T* As() const {
        return kind_ == Kind::Value && *valueType_ == typeid(T) ? static_cast<const T*>(value_) : nullptr;
    }

private:
    Kind kind_ = Kind::None;
    int i_ = 0;
    float f_ = 0.0f;
    std::string_view s_;
    Ref<Object> o_;
    const void* value_ = nullptr;
    const std::type_info* valueType_ = nullptr;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// Converts an argument to a handler's parameter type; false when the kinds do not fit.
template <class P>
bool ArgTo(const MessageArg& a, std::remove_cvref_t<P>& out) {
    using T = std::remove_cvref_t<P>;
    using K = MessageArg::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (a.kind() != K::Bool && a.kind() != K::Int) return false;
        out = a.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        if (a.kind() != K::Int) return false;
        out = static_cast<T>(a.AsInt());
    } else if constexpr (std::is_integral_v<T>) {
        if (a.kind() != K::Int && a.kind() != K::Bool) return false;
        out = static_cast<T>(a.AsInt());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (a.kind() != K::Float && a.kind() != K::Int) return false;
        out = static_cast<T>(a.AsFloat());
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        if (a.kind() != K::String) return false;
        out = T(a.AsString());
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (a.kind() != K::Object) return false;
        Object* o = a.AsObject();
        Target* t = dynamic_cast<Target*>(o);
        if (o && !t) return false;
        out = Ref<Target>(t);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
        if (a.kind() != K::Object) return false;
        Object* o = a.AsObject();
        auto* t = dynamic_cast<T>(o);
        if (o && !t) return false;
        out = t;
    } else {
        const T* v = a.As<T>();
        if (!v) return false;
        out = *v;
    }
    return true;
}
}  // namespace detail

/// One handler of a component class: called with the component and the message's argument.
struct MessageEntry {
    uint32_t hash = 0;
    const char* name = "";
    /// Returns false when the argument does not fit the handler.
    bool (*invoke)(Component*, const MessageArg&) = nullptr;
};

/// The handler table a component class fills in its static Messages(MessageMap<T>&).
template <class C>
class MessageMap {
public:
    explicit MessageMap(std::vector<MessageEntry>& out) : out_(out) {}

    /// Registers member function M (no parameter or one) under name.
    template <auto M>
    MessageMap& On(const char* name) {
        out_.push_back({HashName(name), name, &Invoke<M>});
        return *this;
    }

private:
    template <class R, class Cls>
    static bool Call0(R (Cls::*m)(), Component* c) {
        (static_cast<C*>(c)->*m)();
        return true;
    }
    template <class R, class Cls, class P>
    static bool Call1(R (Cls::*m)(P), Component* c, const MessageArg& a) {
        std::remove_cvref_t<P> v{};
        if (!detail::ArgTo<P>(a, v)) return false;
        (static_cast<C*>(c)->*m)(v);
        return true;
    }
    template <auto M>
    static bool Invoke(Component* c, const MessageArg& a) {
        if constexpr (requires { Call0(M, c); }) {
            return Call0(M, c);  // an argument reaches a handler that takes none
        } else {
            return Call1(M, c, a);
        }
    }
    std::vector<MessageEntry>& out_;
};

/// Sends to the components of one active object. Returns the number of handlers called.
int SendMessage(GameObject* target, std::string_view name, const MessageArg& arg = {},
                SendMessageOptions options = SendMessageOptions::RequireReceiver);
inline int SendMessage(GameObject* target, std::string_view name, SendMessageOptions options) {
    return SendMessage(target, name, MessageArg{}, options);
}
/// Sends to an active object and all its active descendants.
int BroadcastMessage(GameObject* target, std::string_view name, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
inline int BroadcastMessage(GameObject* target, std::string_view name, SendMessageOptions options) {
    return BroadcastMessage(target, name, MessageArg{}, options);
}
/// Sends to an active object and each of its ancestors.
int SendMessageUpwards(GameObject* target, std::string_view name, const MessageArg& arg = {},
                       SendMessageOptions options = SendMessageOptions::RequireReceiver);
inline int SendMessageUpwards(GameObject* target, std::string_view name, SendMessageOptions options) {
    return SendMessageUpwards(target, name, MessageArg{}, options);
}

/// Calls the handlers named name on the components of go (no activity check, no missing-receiver log).
int DeliverMessage(GameObject* go, uint32_t hash, std::string_view name, const MessageArg& arg);

}  // namespace cs
