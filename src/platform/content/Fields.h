#pragma once
// Content fields: each component or record type declares them once in Describe(Fields<T>&); loading,
// validation and Instantiate's copy all read that one declaration.
//
//   static void Describe(Fields<Ball>& f) {
//       f.Add("gravityMultiplier", &Ball::gravityMultiplier).Add("trail", &Ball::trail);
//   }
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/Assets.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Clone.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cs {

using Json = nlohmann::json;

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

template <class T>
concept DescribedRecord = requires(Fields<T>& f) { T::Describe(f); } && !std::is_base_of_v<Component, T>;

const char* JsonKindName(const Json& j);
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
        out_.push_back(std::move(f));
        return *this;
    }

    static C* Host(void* p) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(p));
        else
            return static_cast<C*>(p);
    }

private:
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
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                ctx.Fail("integer out of range");
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d == static_cast<double>(static_cast<long long>(d)) && std::fabs(d) < 9e15) {
                out = static_cast<T>(static_cast<long long>(d));
                return;
            }
        }
        ctx.Fail(std::string("expected an integer, found ") + JsonKindName(j));
    }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <class T>
    requires std::is_floating_point_v<T>
struct Codec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + JsonKindName(j));
        out = static_cast<T>(j.get<double>());
        if (!std::isfinite(out)) ctx.Fail("number is not finite");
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

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static void Read(const Json& j, E& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<long long>());
            return;
        }
        if constexpr (requires { EnumNames<E>::values; }) {
            if (j.is_string()) {
                const std::string s = j.get<std::string>();
                for (const auto& v : EnumNames<E>::values)
                    if (s == v.name) {
                        out = v.value;
                        return;
                    }
                ctx.Fail("unknown value '" + s + "'");
            }
        }
        ctx.Fail(std::string("expected an enum value, found ") + JsonKindName(j));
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
            GameObject* t = ReadTemplateRef(j, ctx);
            out = Pick(t, j.contains("component") ? j["component"].get<std::string>() : std::string(), ctx.Where(""), true);
            return;
        } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
            path = j["object"].get<std::string>();
            if (j.contains("component")) {
                if (!j["component"].is_string()) ctx.Fail("'component' must be a type name");
                component = j["component"].get<std::string>();
            }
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

}  // namespace cs
