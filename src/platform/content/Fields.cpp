#include "platform/content/Fields.h"

#include <cctype>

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
        field->read(it.value(), host, ctx);
    }
}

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
            if (!j[static_cast<size_t>(i)].is_number()) ctx.Fail("expected a number");
            out[i] = j[static_cast<size_t>(i)].get<float>();
            if (!std::isfinite(out[i])) ctx.Fail("number is not finite");
        }
        count = n;
        return;
    }
    if (j.is_object() && minCount <= 4) {
        static const char* keys[] = {"x", "y", "z", "w"};
        int n = 0;
        for (int i = 0; i < maxCount; ++i) {
            if (!j.contains(keys[i])) break;
            PathScope p(ctx, keys[i]);
            if (!j[keys[i]].is_number()) ctx.Fail("expected a number");
            out[i] = j[keys[i]].get<float>();
            ++n;
        }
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
    o = n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]}.normalized();
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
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

}  // namespace cs
