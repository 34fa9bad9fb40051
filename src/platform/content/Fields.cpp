/*
 * Reads JSON values into the fields that components and records describe, and lists the references
 * that content left unset. ReadFieldsInto matches each key to a FieldInfo and calls its read
 * function, which leads to a Codec and from there to helpers such as ReadFloats. Errors go through
 * ReadContext::Fail, which does not return, and PathScope objects keep its path at the value being
 * read. FindUnwired walks the same field tables after loading, using the unwired function of each
 * field that has one.
 */
#include "platform/content/Fields.h"

#include <cctype>
#include <cstdio>

namespace cs {

const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// The range is tested as a double, because converting a value beyond float's range is undefined:
// 1e39 is refused. On false, out is left untouched.
bool JsonToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

namespace {
std::string NumberText(double v) {
    char buf[32];
    // %g keeps messages short, giving 0.5 where std::to_string gives 0.500000, but shows six
    // significant digits at most.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

void CheckWithin(double value, double min, double max, ReadContext& ctx) {
    // Both bounds are allowed. NaN makes both comparisons false and so fails.
    if (value >= min && value <= max) return;
    ctx.Fail(NumberText(value) + " is out of range (" + NumberText(min) + " to " + NumberText(max) + ")");
}

void FailUnknownValue(ReadContext& ctx, const Json& j, const std::vector<const char*>& names) {
    std::string expected;
    for (const char* n : names) expected += (expected.empty() ? "" : ", ") + std::string(n);
    if (j.is_string()) ctx.Fail("unknown value '" + j.get<std::string>() + "' (expected " + expected + ")");
    if (j.is_number()) ctx.Fail("unknown value '" + j.dump() + "' (expected " + expected + ")");
    ctx.Fail("expected one of " + expected + ", found " + JsonKindName(j));
}

// j must be an object. Fields it does not mention keep the value host already has, and keys are
// visited in nlohmann's sorted order, not in the order of declaration.
void ReadFieldsInto(const Json& j, const std::vector<FieldInfo>& fields, void* host, ReadContext& ctx,
                    std::initializer_list<const char*> skipKeys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (const char* k : skipKeys) skip = skip || key == k;
        if (skip) continue;
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields)
            if (f.name == key) field = &f;  // the last (most derived) declaration wins
        PathScope p(ctx, key);
        if (!field) ctx.Fail("unknown field '" + key + "'");
        // Caught while p is still in scope, so the message carries the path of the offending key.
        try {
            field->read(it.value(), host, ctx);
        } catch (const Json::exception& e) {  // a reader that took a value as the wrong kind
            ctx.Fail(std::string("malformed value (") + e.what() + ")");
        }
    }
}

// out needs room for maxCount floats and may be partly written when reading fails; count is set on
// success only.
void ReadFloats(const Json& j, float* out, int minCount, int maxCount, ReadContext& ctx, int& count) {
    if (j.is_array()) {
        int n = static_cast<int>(j.size());
        if (n < minCount || n > maxCount) {
            ctx.Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                          : "expected a list of " + std::to_string(minCount) + " to " +
                                                std::to_string(maxCount) + " numbers");
        }
        for (int i = 0; i < n; ++i) {
            PathScope p(ctx, static_cast<size_t>(i));
            const Json& v = j[static_cast<size_t>(i)];
            if (!v.is_number()) ctx.Fail("expected a number");
            if (!JsonToFloat(v, out[i])) ctx.Fail("number is out of range");
        }
        count = n;
        return;
    }
    // The object form needs maxCount of at most 4, the number of keys. The keys must run from x
    // without a gap: {"x": 1, "z": 3} stops at the missing y with n = 1.
    if (j.is_object() && minCount <= 4) {
        static const char* keys[] = {"x", "y", "z", "w"};
        int n = 0;
        for (int i = 0; i < maxCount; ++i) {
            if (!j.contains(keys[i])) break;
            PathScope p(ctx, keys[i]);
            if (!j[keys[i]].is_number()) ctx.Fail("expected a number");
            if (!JsonToFloat(j[keys[i]], out[i])) ctx.Fail("number is out of range");
            ++n;
        }
        // Comparing with the object's size rejects extra keys, so a misspelt one is not silently
        // ignored.
        if (n >= minCount && n == static_cast<int>(j.size())) {
            count = n;
            return;
        }
    }
    ctx.Fail(std::string("expected a list of numbers, found ") + JsonKindName(j));
}

void Codec<Quaternion>::Read(const Json& j, Quaternion& o, ReadContext& ctx) {
    float v[4];
    int n = 0;
    ReadFloats(j, v, 3, 4, ctx, n);
    // Three numbers are Euler angles and four are the components themselves. Those are normalized,
    // so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    o = n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]}.normalized();
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char matters, as tolower is undefined for negative values, which bytes
    // outside ASCII can have.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void Codec<Color>::Read(const Json& j, Color& o, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        float c[4] = {0, 0, 0, 1};
        // Each pair of digits is one channel: in "#FF8000" the pair 80 gives 8 * 16 + 0 = 128, and
        // 128 / 255 is about 0.502. Six digits leave alpha at its initial 1.
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) ctx.Fail("bad hexadecimal digit in colour");
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        o = {c[0], c[1], c[2], c[3]};
        return;
    }
    float v[4] = {0, 0, 0, 1};
    int n = 0;
    ReadFloats(j, v, 3, 4, ctx, n);
    o = {v[0], v[1], v[2], n == 4 ? v[3] : 1.0f};
}

void FindUnwired(const std::vector<FieldInfo>& fields, const void* host, const std::string& path,
                 std::vector<std::string>& unset) {
    for (const FieldInfo& f : fields) {
        if (!f.unwired || f.optional) continue;
        bool shadowed = false;  // a derived class's field of the same name replaces the base's
        // The search runs from the next entry to the end of the table, matching ReadFieldsInto,
        // where the last field of a name wins. An optional field in a derived class thus also
        // silences a required one in its base.
        for (const FieldInfo* g = &f + 1; g != fields.data() + fields.size(); ++g) shadowed = shadowed || g->name == f.name;
        if (!shadowed) f.unwired(host, path + "/" + f.name, unset);
    }
}

void FindUnwired(const Component& c, const std::string& path, std::vector<std::string>& unset) {
    // A copy, because optional is changed for this object alone while the type's table is shared
    // by all its components.
    std::vector<FieldInfo> fields = c.Type().fields;
    for (FieldInfo& f : fields) {
        if (f.optionalBeside.empty()) continue;
        // An unknown type name gives no filler, so the field stays required.
        const ComponentType* filler = ComponentType::Find(f.optionalBeside);
        for (const Component* other : c.gameObject()->components())
            if (filler && other->Type().IsA(*filler)) f.optional = true;
    }
    // &c is passed as a Component pointer, which Fields::Host relies on when it casts the void
    // pointer back.
    FindUnwired(fields, &c, path, unset);
}

// Lets Wiring decide whether a field holding such a record needs a check at all. A field with
// optionalBeside still counts, as that depends on the object.
bool HasCheckedFields(const std::vector<FieldInfo>& fields) {
    for (const FieldInfo& f : fields)
        if (f.unwired && !f.optional) return true;
    return false;
}

}  // namespace cs
