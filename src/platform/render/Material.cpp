/*
 * Holds a shader together with the property values that differ from the shader's defaults, and
 * builds such materials from JSON files. The setters go through Slot, which finds or adds the
 * entry of a property id; the getters go through Find and fall back to a default without adding
 * anything. LoadFile checks the shader first, because ReadProperty needs its declared types to
 * interpret the values, and then fills the material through the same public setters. The
 * registrations at the end connect the loaders to Assets, which ReadProperty in turn uses for
 * textures.
 */
#include "platform/render/Material.h"

#include <limits>

#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Fields.h"

namespace cs {

namespace {
/// Properties a renderer's copy of a material has room for beyond its source's.
constexpr size_t kSpareProperties = 4;
}  // namespace

// A null shader gives way to the default one, since Slot and GetVector read shader_ without
// checking it.
Material::Material(Shader* shader) : shader_(shader ? shader : DefaultShader()) {}

Shader* Material::DefaultShader() {
    // The lookup runs once, at the first call, and later calls reuse its result.
    static Shader* s = Shader::Find("VertexLit");
    return s;
}

// The copy has its own property entries, so changing them leaves the source alone, but the
// textures are held by shared pointer and stay common to both.
std::shared_ptr<Material> Material::CopyOf(const Material& source) {
    auto m = std::make_shared<Material>(source);
    m->name = source.name + " (Instance)";
    // A renderer's own copy is the one colours and offsets change: room for those its source lacks.
    m->props_.reserve(m->props_.size() + kSpareProperties);
    return m;
}

// The pointer leads into props_, so it must not be kept across a call that may add an entry.
const MaterialProperty* Material::Find(int id) const {
    for (const auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

// An existing entry takes the new type and keeps its value, texture, offset and scale. The
// reference is good only until the next entry is added, which may move props_.
MaterialProperty& Material::Slot(int id, ShaderPropertyType type) {
    for (auto& p : props_)
        if (p.id == id) {
            p.type = type;
            return p;
        }
    MaterialProperty& p = props_.emplace_back();
    p.id = id;
    p.type = type;
    // A new entry hides the shader's default from GetVector, so it starts from that default;
    // otherwise setting only an offset would change the value too.
    int i = shader_->FindProperty(id);
    if (i >= 0) p.value = shader_->properties[static_cast<size_t>(i)].defaultValue;
    return p;
}

void Material::SetColor(int id, const Color& c) { Slot(id, ShaderPropertyType::Color).value = {c.r, c.g, c.b, c.a}; }
void Material::SetFloat(int id, float v) { Slot(id, ShaderPropertyType::Float).value = {v, 0, 0, 0}; }
void Material::SetVector(int id, const Vector4& v) { Slot(id, ShaderPropertyType::Vector).value = v; }
void Material::SetMatrix(int id, const Matrix4x4& m) { Slot(id, ShaderPropertyType::Matrix).matrix = m; }
void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(t);
}

// The material's own entry wins, then the default the shader declares, then a default-constructed
// vector for an id the shader does not know.
Vector4 Material::GetVector(int id) const {
    if (const MaterialProperty* p = Find(id)) return p->value;
    int i = shader_->FindProperty(id);
    return i >= 0 ? shader_->properties[static_cast<size_t>(i)].defaultValue : Vector4{};
}

Color Material::GetColor(int id) const {
    Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

Matrix4x4 Material::GetMatrix(std::string_view n) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(n));
    return p ? p->matrix : Matrix4x4::identity();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(n));
    return p ? p->texture : nullptr;
}

void Material::SetTextureOffset(int id, Vector2 o) {
    const MaterialProperty* p = Find(id);
    // Slot overwrites the type, so the present one is handed back: an offset set on a Color entry
    // leaves it a Color, and only a new entry becomes a Texture.
    Slot(id, p ? p->type : ShaderPropertyType::Texture).offset = o;
}
Vector2 Material::GetTextureOffset(int id) const {
    const MaterialProperty* p = Find(id);
    return p ? p->offset : Vector2{};
}
void Material::SetTextureScale(std::string_view n, Vector2 s) {
    int id = Shader::PropertyToID(n);
    const MaterialProperty* p = Find(id);
    Slot(id, p ? p->type : ShaderPropertyType::Texture).scale = s;
}
Vector2 Material::GetTextureScale(std::string_view n) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(n));
    // With no entry the scale is 1, 1, which leaves texture coordinates as they are.
    return p ? p->scale : Vector2{1, 1};
}

// ---------------------------------------------------------------- material files

namespace {
using Json = nlohmann::json;

// Accepts 3 to n numbers and writes only as many as the array has, so the caller's starting values
// stand for the rest. After a failure, out may be partly written.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() < 3 || j.size() > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!JsonToFloat(j[i], out[i])) return false;
    }
    return true;
}

bool ReadHexColor(const std::string& s, Vector4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // i walks the digit pairs and s[i + k] steps past the '#': "#FF8000" reads FF, 80 and 00 at i
    // = 0, 2 and 4, giving 1, 0.502 and 0, while alpha keeps its starting 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned v = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char ch = s[i + k];
            int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                                                     : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        c[i / 2] = v / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// The form of the JSON value picks the setter. A number is stored as a float whatever the shader
// declares; a string is a path for a declared texture and otherwise has to be a hex colour; an
// array becomes a colour or a vector by the declared type. A property the shader lacks counts as a
// vector.
bool ReadProperty(Material& m, const std::string& key, const Json& v, std::string& error) {
    int id = Shader::PropertyToID(key);
    int si = m.shader()->FindProperty(id);
    ShaderPropertyType declared = si >= 0 ? m.shader()->properties[static_cast<size_t>(si)].type
                                          : ShaderPropertyType::Vector;
    if (v.is_number()) {
        float f = 0.0f;
        if (!JsonToFloat(v, f)) {
            error = "/properties/" + key + ": number is out of range";
            return false;
        }
        m.SetFloat(id, f);
        return true;
    }
    if (v.is_string() && declared == ShaderPropertyType::Texture) {
        std::string e;
        auto tex = Assets::Load<Texture2D>(v.get<std::string>(), e);
        if (!tex) {
            error = "/properties/" + key + ": " + e;
            return false;
        }
        m.SetTexture(id, tex);
        return true;
    }
    Vector4 c{1, 1, 1, 1};
    // The last 1 is what a three-number array leaves in place: [0.2, 0.4, 0.6] is stored as 0.2,
    // 0.4, 0.6, 1.
    float f[4] = {0, 0, 0, 1};
    if (v.is_string() && ReadHexColor(v.get<std::string>(), c)) {
        m.SetColor(id, {c.x, c.y, c.z, c.w});
        return true;
    }
    if (ReadFloats(v, f, 4)) {
        if (declared == ShaderPropertyType::Color) m.SetColor(id, {f[0], f[1], f[2], f[3]});
        else m.SetVector(id, {f[0], f[1], f[2], f[3]});
        return true;
    }
    error = "/properties/" + key + ": expected a number, a colour (\"#RRGGBB\" or [r, g, b, a]) or a texture path";
    return false;
}

bool ReadOffsets(Material& m, const Json& j, const char* key, bool scale, std::string& error) {
    // The section is optional, so its absence counts as success.
    if (!j.contains(key)) return true;
    if (!j[key].is_object()) {
        error = std::string("/") + key + ": expected an object of property names";
        return false;
    }
    for (auto& [name, v] : j[key].items()) {
        Vector2 o;
        if (!v.is_array() || v.size() != 2 || !JsonToFloat(v[0], o.x) || !JsonToFloat(v[1], o.y)) {
            error = std::string("/") + key + "/" + name + ": expected [x, y]";
            return false;
        }
        if (scale) m.SetTextureScale(name, o);
        else m.SetTextureOffset(name, o);
    }
    return true;
}
}  // namespace

// Each failed check returns null with the file's path in error, and the partly filled material is
// dropped, so a caller gets a complete material or none.
std::shared_ptr<Material> Material::LoadFile(const std::string& path, std::string& error) {
    Json j;
    try {
        j = ReadJsonFile(path);
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = path + ": not a JSON object";
        return nullptr;
    }
    if (!j.contains("shader") || !j["shader"].is_string()) {
        error = path + ": /shader: expected a shader name";
        return nullptr;
    }
    Shader* s = Shader::Find(j["shader"].get<std::string>());
    if (!s) {
        error = path + ": /shader: no shader named '" + j["shader"].get<std::string>() + "'";
        return nullptr;
    }
    auto m = std::make_shared<Material>(s);
    size_t slash = path.find_last_of('/');
    m->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The dot is sought in the bare file name, so one in a folder's name does no harm:
    // "a.b/court.json" gives "court".
    if (size_t dot = m->name.rfind('.'); dot != std::string::npos) m->name.resize(dot);
    if (j.contains("renderQueue")) {
        const Json& q = j["renderQueue"];
        // Compared as long long before narrowing to int, so 3000000000 is refused instead of
        // wrapping to a negative queue.
        if (!q.is_number_integer() || q.get<long long>() < 0 || q.get<long long>() > std::numeric_limits<int>::max()) {
            error = path + ": /renderQueue: expected a whole number from 0";
            return nullptr;
        }
        m->SetRenderQueue(q.get<int>());
    }
    std::string e;
    if (j.contains("properties")) {
        if (!j["properties"].is_object()) {
            error = path + ": /properties: expected an object";
            return nullptr;
        }
        for (auto& [key, v] : j["properties"].items())
            if (!ReadProperty(*m, key, v, e)) {
                error = path + ": " + e;
                return nullptr;
            }
    }
    if (!ReadOffsets(*m, j, "offsets", false, e) || !ReadOffsets(*m, j, "scales", true, e)) {
        error = path + ": " + e;
        return nullptr;
    }
    return m;
}

namespace {
// The comma expression gives the constant a value, which lets the registration call run during
// static initialisation, with no explicit call elsewhere.
[[maybe_unused]] const bool materialLoader = (Assets::RegisterLoader<Material>(&Material::LoadFile), true);
[[maybe_unused]] const bool textureLoader = (Assets::RegisterLoader<Texture2D>(&Texture2D::LoadImage), true);
}  // namespace

}  // namespace cs
