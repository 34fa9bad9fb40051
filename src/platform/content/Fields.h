#pragma once
// Content fields: each component or record type declares them once in Describe(Fields<T>&); loading,
// validation and Instantiate's copy all read that one declaration.
//
//   static void Describe(Fields<Ball>& f) {
//       f.Add("gravityMultiplier", &Ball::gravityMultiplier).Add("trail", &Ball::trail);
//   }
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Clone.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cs {

/// Names an enum's values for content (otherwise only numbers are accepted):
///   template <> struct EnumNames<GameType> { static constexpr EnumName<GameType> values[] = {{"Arcade", GameType::Arcade}}; };
template <class E>
struct EnumName {
    const char* name;
    E value;
};
template <class E>
struct EnumNames;

template <class T>
struct Codec;

/// What a value holds of content wiring: references, assets and lists or records of them are
/// checked (every one must be set unless its field is optional); plain values are not.
template <class T>
struct Wiring {
    static bool Checked() { return false; }
    static void Unwired(const T&, const std::string&, std::vector<std::string>&) {}
};
template <class T>
const std::vector<FieldInfo>& RecordFields();

template <class T>
concept DescribedRecord = requires(Fields<T>& f) { T::Describe(f); } && !std::is_base_of_v<Component, T>;

const char* JsonKindName(const Json& j);
/// Fails with "V is out of range (MIN to MAX)" unless min <= value <= max.
void CheckWithin(double value, double min, double max, ReadContext& ctx);
/// Reads a JSON object that references an object of this file, a template or a component on either.
GameObject* ReadTemplateRef(const Json& j, ReadContext& ctx);

template <class C>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    /// A content field bound to a data member of C (or of one of its bases).
    template <class T, class B>
        requires std::is_base_of_v<B, C>
    Fields& Add(const char* name, T B::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](const Json& j, void* host, ReadContext& ctx) {
            Codec<T>::Read(j, Host(host)->*member, ctx);
        };
        f.copy = [member](const void* src, void* dst, CloneContext& ctx) {
            Codec<T>::Copy(Host(const_cast<void*>(src))->*member, Host(dst)->*member, ctx);
        };
        if (Wiring<T>::Checked())
            f.unwired = [member](const void* host, const std::string& path, std::vector<std::string>& unset) {
                Wiring<T>::Unwired(Host(const_cast<void*>(host))->*member, path, unset);
            };
        out_.push_back(std::move(f));
        return *this;
    }

    /// A field read through a setter (for engine components whose setting has effects).
    template <class T>
    Fields& Property(const char* name, T (C::*getter)() const, void (C::*setter)(T)) {
        FieldInfo f;
        f.name = name;
        f.read = [setter](const Json& j, void* host, ReadContext& ctx) {
            std::remove_cvref_t<T> v{};
            Codec<std::remove_cvref_t<T>>::Read(j, v, ctx);
            (Host(host)->*setter)(v);
        };
        f.copy = [getter, setter](const void* src, void* dst, CloneContext&) {
            (Host(dst)->*setter)((Host(const_cast<void*>(src))->*getter)());
        };
        AddWiring<std::remove_cvref_t<T>>(f, getter);
        out_.push_back(std::move(f));
        return *this;
    }
    template <class T>
    Fields& Property(const char* name, T (C::*getter)() const, void (C::*setter)(const T&)) {
        FieldInfo f;
        f.name = name;
        f.read = [setter](const Json& j, void* host, ReadContext& ctx) {
            T v{};
            Codec<T>::Read(j, v, ctx);
            (Host(host)->*setter)(v);
        };
        f.copy = [getter, setter](const void* src, void* dst, CloneContext&) {
            (Host(dst)->*setter)((Host(const_cast<void*>(src))->*getter)());
        };
        AddWiring<std::remove_cvref_t<T>>(f, getter);
        out_.push_back(std::move(f));
        return *this;
    }

    /// Limits the field declared just before to numbers from min to max (content outside fails to load).
    Fields& Within(double min, double max) {
        FieldInfo& f = out_.back();
        f.read = [inner = std::move(f.read), min, max](const Json& j, void* host, ReadContext& ctx) {
            if (j.is_number()) CheckWithin(j.get<double>(), min, max, ctx);
            inner(j, host, ctx);
        };
        return *this;
    }

    /// Content may leave the field declared just before unset (say why in a comment beside it).
    Fields& Optional() {
        out_.back().optional = true;
        return *this;
    }

    /// The same, but only on objects that also carry a component of the type (which fills the field).
    Fields& OptionalBeside(const char* type) {
        out_.back().optionalBeside = type;
        return *this;
    }

    static C* Host(void* p) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(p));
        else
            return static_cast<C*>(p);
    }

private:
    template <class V, class G>
    static void AddWiring(FieldInfo& f, G getter) {
        if (Wiring<V>::Checked())
            f.unwired = [getter](const void* host, const std::string& path, std::vector<std::string>& unset) {
                Wiring<V>::Unwired((Host(const_cast<void*>(host))->*getter)(), path, unset);
            };
    }

    std::vector<FieldInfo>& out_;
};

/// The field table of a record type (built once).
template <class T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> v;
        Fields<T> f(v);
        T::Describe(f);
        return v;
    }();
    return fields;
}

/// Reads a JSON object's keys into the described fields; unknown keys fail.
void ReadFieldsInto(const Json& j, const std::vector<FieldInfo>& fields, void* host, ReadContext& ctx,
                    std::initializer_list<const char*> skipKeys = {});

// ---------------------------------------------------------------- codecs

template <>
struct Codec<bool> {
    static void Read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + JsonKindName(j));
        out = j.get<bool>();
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (v > static_cast<unsigned long long>(L::max())) ctx.Fail("integer out of range");
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<long long>();
            if (v < static_cast<long long>(L::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(L::max())))
                ctx.Fail("integer out of range");
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_float()) {
            // A whole number written as 3.0 or 1e3; the bounds are powers of two, exact as doubles.
            const double d = j.get<double>();
            const double hi = std::ldexp(1.0, L::digits);
            const double lo = L::is_signed ? -hi : 0.0;
            if (d == std::floor(d)) {
                if (!(d >= lo && d < hi)) ctx.Fail("integer out of range");
                out = static_cast<T>(d);
                return;
            }
        }
        ctx.Fail(std::string("expected an integer, found ") + JsonKindName(j));
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

/// A JSON number as a float; false when it is not a number or lies beyond the float range.
bool JsonToFloat(const Json& j, float& out);

template <class T>
    requires std::is_floating_point_v<T>
struct Codec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(j));
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.Fail("number is out of range");
        out = static_cast<T>(d);
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail(std::string("expected a string, found ") + JsonKindName(j));
        out = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

/// Fails with "unknown value 'X' (expected A, B, C)".
[[noreturn]] void FailUnknownValue(ReadContext& ctx, const Json& j, const std::vector<const char*>& names);

/// An enum field takes one of its names, or the number of a named value. An enum whose
/// EnumNames has `static constexpr bool flags = true` also takes a number made of named bits.
template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static_assert(requires { EnumNames<E>::values; }, "an enum read from content names its values in EnumNames<E>");

    static void Read(const Json& j, E& out, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            for (const auto& v : EnumNames<E>::values)
                if (s == v.name) {
                    out = v.value;
                    return;
                }
        } else if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            long long bits = 0;
            for (const auto& v : EnumNames<E>::values) {
                if (static_cast<long long>(static_cast<U>(v.value)) == n) {
                    out = v.value;
                    return;
                }
                bits |= static_cast<long long>(static_cast<U>(v.value));
            }
            if constexpr (requires { EnumNames<E>::flags; }) {
                if (n >= 0 && (n & ~bits) == 0) {
                    out = static_cast<E>(static_cast<U>(n));
                    return;
                }
            }
        }
        std::vector<const char*> names;
        for (const auto& v : EnumNames<E>::values) names.push_back(v.name);
        FailUnknownValue(ctx, j, names);
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
};

/// Fixed-size float tuples: vectors, quaternions (4 numbers, or 3 Euler angles), colours, rects.
void ReadFloats(const Json& j, float* out, int minCount, int maxCount, ReadContext& ctx, int& count);

template <>
struct Codec<Vector2> {
    static void Read(const Json& j, Vector2& o, ReadContext& ctx) {
        int n;
        ReadFloats(j, &o.x, 2, 2, ctx, n);
    }
    static void Copy(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Vector3> {
    static void Read(const Json& j, Vector3& o, ReadContext& ctx) {
        float v[3];
        int n;
        ReadFloats(j, v, 3, 3, ctx, n);
        o = {v[0], v[1], v[2]};
    }
    static void Copy(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Vector4> {
    static void Read(const Json& j, Vector4& o, ReadContext& ctx) {
        float v[4];
        int n;
        ReadFloats(j, v, 4, 4, ctx, n);
        o = {v[0], v[1], v[2], v[3]};
    }
    static void Copy(const Vector4& s, Vector4& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Quaternion> {
    static void Read(const Json& j, Quaternion& o, ReadContext& ctx);
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Color> {
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static void Read(const Json& j, Color& o, ReadContext& ctx);
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};
template <>
struct Codec<Rect> {
    static void Read(const Json& j, Rect& o, ReadContext& ctx) {
        float v[4];
        int n;
        ReadFloats(j, v, 4, 4, ctx, n);
        o = {v[0], v[1], v[2], v[3]};
    }
    static void Copy(const Rect& s, Rect& d, CloneContext&) { d = s; }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected a list, found ") + JsonKindName(j));
        out.clear();
        out.resize(j.size());  // sized once: deferred reference fix-ups keep element addresses
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope p(ctx, i);
            Codec<T>::Read(j[i], out[i], ctx);
        }
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(s[i], d[i], ctx);
    }
};

template <class T>
    requires DescribedRecord<T>
struct Codec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonKindName(j));
        ReadFieldsInto(j, RecordFields<T>(), &out, ctx);
    }
    static void Copy(const T& s, T& d, CloneContext& ctx) {
        d = s;
        for (const FieldInfo& f : RecordFields<T>()) f.copy(&s, &d, ctx);
    }
};

/// References: "Path/In/File", {"object": path, "component": type}, {"template": name}, or null.
template <class T>
    requires std::is_base_of_v<Object, T>
struct Codec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        std::string path, component;
        if (j.is_string()) {
            path = j.get<std::string>();
        } else if (j.is_object() && j.contains("template")) {
            const std::string type = ComponentName(j, ctx);
            GameObject* t = ReadTemplateRef(j, ctx);
            out = Pick(t, type, ctx.Where(""), true);
            return;
        } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
            path = j["object"].get<std::string>();
            component = ComponentName(j, ctx);
        } else {
            ctx.Fail(std::string("expected an object reference, found ") + JsonKindName(j));
        }
        std::string where = ctx.Where("");
        ReadContext* c = &ctx;
        Ref<T>* slot = &out;
        ctx.Defer([c, slot, path, component, where] {
            GameObject* go = c->resolveObject ? c->resolveObject(path) : nullptr;
            if (!go) throw ContentError(where + "no object at path '" + path + "'");
            *slot = Pick(go, component, where, false);
        });
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) { d = ctx.Remap(s); }

private:
    static std::string ComponentName(const Json& j, ReadContext& ctx) {
        if (!j.contains("component")) return {};
        PathScope p(ctx, "component");
        if (!j["component"].is_string()) ctx.Fail(std::string("expected a component type name, found ") + JsonKindName(j["component"]));
        return j["component"].get<std::string>();
    }
    static Ref<T> Pick(GameObject* go, const std::string& component, const std::string& where, bool isTemplate) {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            (void)component;
            return Ref<T>(go);
        } else {
            for (Component* c : go->components()) {
                if (!component.empty() && c->Type().name != component) continue;
                if (T* t = dynamic_cast<T*>(c)) return Ref<T>(t);
            }
            throw ContentError(where + (isTemplate ? "template '" : "object '") + go->name() + "' has no component " +
                               (component.empty() ? std::string("of the referenced type") : component));
        }
    }
};

/// Assets by path relative to the content folder.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail(std::string("expected an asset path, found ") + JsonKindName(j));
        std::string error;
        out = Assets::Load<T>(j.get<std::string>(), error);
        if (!out) ctx.Fail(error);
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
};

// ---------------------------------------------------------------- wiring

/// Adds "PATH: not set" or "PATH: empty list" for each checked, non-optional field of a record or
/// component's field table that holds nothing.
void FindUnwired(const std::vector<FieldInfo>& fields, const void* host, const std::string& path,
                 std::vector<std::string>& unset);
bool HasCheckedFields(const std::vector<FieldInfo>& fields);
/// FindUnwired over a component's fields, leaving out those its object's other components fill.
void FindUnwired(const Component& c, const std::string& path, std::vector<std::string>& unset);

template <class T>
    requires std::is_base_of_v<Object, T>
struct Wiring<Ref<T>> {
    static bool Checked() { return true; }
    static void Unwired(const Ref<T>& v, const std::string& path, std::vector<std::string>& unset) {
        if (!v) unset.push_back(path + ": not set");
    }
};
template <class T>
struct Wiring<std::shared_ptr<T>> {
    static bool Checked() { return true; }
    static void Unwired(const std::shared_ptr<T>& v, const std::string& path, std::vector<std::string>& unset) {
        if (!v) unset.push_back(path + ": not set");
    }
};
template <class T>
struct Wiring<std::vector<T>> {
    static bool Checked() { return Wiring<T>::Checked(); }
    static void Unwired(const std::vector<T>& v, const std::string& path, std::vector<std::string>& unset) {
        if (v.empty()) unset.push_back(path + ": empty list");
        for (size_t i = 0; i < v.size(); ++i) Wiring<T>::Unwired(v[i], path + "/" + std::to_string(i), unset);
    }
};
template <class T>
    requires DescribedRecord<T>
struct Wiring<T> {
    static bool Checked() {
        static const bool checked = HasCheckedFields(RecordFields<T>());
        return checked;
    }
    static void Unwired(const T& v, const std::string& path, std::vector<std::string>& unset) {
        FindUnwired(RecordFields<T>(), &v, path, unset);
    }
};

}  // namespace cs
