#include "platform/render/Shader.h"

#include <deque>
#include <memory>
#include <unordered_map>

namespace cs {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct PropertyNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::deque<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

// Fragment programs. The shared vertex stage (see GlRenderer) provides v_normal, v_color, v_uv,
// v_uv0 (uv as stored), v_uv2, v_depth, v_proj and v_world; the helpers Lighting(), Diffuse() (the
// directional light's share), PointLighting(), Saturate(), ApplyFog() and the u_* frame uniforms are
// prepended to each of these. Lighting goes through the helpers, which the cheap levels evaluate
// per vertex; MainTexture() is "_MainTex" at v_uv, or white for a material without one.
const char* kVertexLit = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
void main() {
    vec4 c = MainTexture() * _Color * v_color;
    fragColor = vec4(ApplyFog(Saturate(c.rgb * Lighting(normalize(v_normal)))), c.a);
})";

const char* kToon = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
void main() {
    vec4 c = MainTexture() * _Color * v_color;
    float d = Diffuse(normalize(v_normal));
    float band = d > 0.6 ? 1.0 : (d > 0.2 ? 0.6 : 0.25);
    vec3 light = u_ambient + u_lightColor * band * u_lightOn + PointLighting(normalize(v_normal));
    fragColor = vec4(ApplyFog(Saturate(c.rgb * light)), c.a);
})";

const char* kUnlitTexture = R"(
uniform sampler2D _MainTex;
void main() {
    vec4 c = MainTexture();
    fragColor = vec4(ApplyFog(Saturate(c.rgb)), c.a);
})";

const char* kUnlitTextureColor = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
void main() {
    vec4 c = MainTexture() * _Color;
    fragColor = vec4(ApplyFog(Saturate(c.rgb)), c.a);
})";

const char* kUnlitColor = R"(
uniform vec4 _Color;
void main() { fragColor = vec4(ApplyFog(Saturate(_Color.rgb)), _Color.a); })";

const char* kUnlitTransparent = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
void main() {
    vec4 c = MainTexture() * _Color * v_color;
    fragColor = vec4(Saturate(c.rgb), c.a);
})";

const char* kParticles = R"(
uniform vec4 _TintColor; uniform sampler2D _MainTex;
void main() {
    vec4 c = 2.0 * v_color * _TintColor * MainTexture();
    fragColor = vec4(Saturate(c.rgb), c.a);
})";

const char* kText = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
void main() { fragColor = vec4(Saturate(v_color.rgb * _Color.rgb), v_color.a * _Color.a * texture(_MainTex, v_uv).a); })";

const char* kMirror = R"(
uniform vec4 _Color; uniform sampler2D _MainTex; uniform sampler2D _ReflectionTex;
void main() {
    vec4 c = MainTexture() * _Color * v_color;
    vec4 r = textureProj(_ReflectionTex, v_proj);
    vec3 lit = c.rgb * Lighting(normalize(v_normal));
    // The reflection is drawn over white: where it shows nothing the floor keeps its own colour.
    fragColor = vec4(ApplyFog(Saturate(lit * mix(vec3(1.0), r.rgb, 0.4))), c.a);
})";

// A tinted picture whose coverage comes from a second, separately offset texture (fill bars).
const char* kAlphaMask = R"(
uniform vec4 _MainColor; uniform sampler2D _MainTex; uniform sampler2D _AlphaTex; uniform vec4 _AlphaTex_ST;
void main() {
    vec4 c = MainTexture() * _MainColor * v_color;
    c.a *= texture(_AlphaTex, v_uv0 * _AlphaTex_ST.xy + _AlphaTex_ST.zw).a;
    fragColor = vec4(Saturate(c.rgb), c.a);
})";

// A picture multiplied by a second, separately scrolling texture.
const char* kScrolling = R"(
uniform vec4 _Color; uniform sampler2D _MainTex; uniform sampler2D _SecondaryTex; uniform vec4 _SecondaryTex_ST;
void main() {
    vec4 c = MainTexture() * texture(_SecondaryTex, v_uv0 * _SecondaryTex_ST.xy + _SecondaryTex_ST.zw) * _Color;
    fragColor = vec4(ApplyFog(Saturate(c.rgb)), c.a);
})";

const char* kBlitCopy = R"(
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_uv); })";

const char* kDesaturate = R"(
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(Saturate(c.rgb), c.a);
})";

const char* kVignette = R"(
uniform sampler2D _MainTex; uniform float _EdgeDarkness;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    float d = length(v_uv - vec2(0.5)) * 1.4142;
    fragColor = vec4(c.rgb * (1.0 - _EdgeDarkness * d * d), c.a);
})";

// Edges where the depth-normals picture changes across either diagonal: the normals by more than
// 0.1 / sensitivity.y, or the depth by more than a tenth of its own value / sensitivity.x. Edges
// are drawn black over the picture faded toward _BgColor by _BgFade. Pass 1 looks two texels away.
const char* kEdgeBody = R"(
uniform sampler2D _MainTex; uniform sampler2D _CameraDepthNormalsTex; uniform vec4 sensitivity;
uniform float _BgFade; uniform vec4 _BgColor;
vec3 NormalDepth(vec2 uv) {
    vec4 e = texture(_CameraDepthNormalsTex, uv);
    return vec3(e.xy, e.z + e.w / 255.0);
}
float Differs(vec3 a, vec3 b) {
    vec2 dn = abs(a.xy - b.xy);
    bool normal = (dn.x + dn.y) * sensitivity.y > 0.1;
    bool depth = abs(a.z - b.z) * sensitivity.x > 0.1 * min(a.z, b.z);
    return normal || depth ? 1.0 : 0.0;
}
void main() {
    vec2 t = kTexels / vec2(textureSize(_CameraDepthNormalsTex, 0));
    float edge = max(Differs(NormalDepth(v_uv + t), NormalDepth(v_uv - t)),
                     Differs(NormalDepth(v_uv + vec2(t.x, -t.y)), NormalDepth(v_uv + vec2(-t.x, t.y))));
    vec4 c = mix(texture(_MainTex, v_uv), _BgColor, _BgFade);
    fragColor = vec4(c.rgb * (1.0 - edge), c.a);
})";
const std::string kEdgeThin = std::string("const float kTexels = 1.0;\n") + kEdgeBody;
const std::string kEdgeThick = std::string("const float kTexels = 2.0;\n") + kEdgeBody;

// The view-space normal (x, y as 0.5 + n / 2) and the depth over _DepthFar in 16 bits (b + a / 255).
const char* kDepthNormals = R"(
uniform mat4 u_view; uniform float _DepthFar;
void main() {
    vec3 n = normalize(mat3(u_view) * normalize(v_normal));
    float d = clamp(v_depth / _DepthFar, 0.0, 1.0) * 255.0;
    fragColor = vec4(n.xy * 0.5 + 0.5, floor(d) / 255.0, fract(d));
})";

// A blur of a picture shrunk to _BlurGrid.xy texels, drawn at that size: taps _BlurSize of its
// texels apart, each a filtered read of _MainTex, the shrunk picture itself or the whole one it is
// shrunk from (a filtered read at a shrunk texel's centre is what a shrinking copy would have stored
// there); taps past the outer texels read those, as reads of the shrunk picture clamped to its edge.
const char* kBlur = R"(
uniform sampler2D _MainTex; uniform float _BlurSize; uniform vec4 _BlurGrid;
void main() {
    vec2 t = _BlurSize / _BlurGrid.xy, lo = 0.5 / _BlurGrid.xy, hi = 1.0 - lo;
    vec4 s = texture(_MainTex, v_uv) * 0.4;
    s += (texture(_MainTex, clamp(v_uv + vec2(t.x, 0), lo, hi)) + texture(_MainTex, clamp(v_uv - vec2(t.x, 0), lo, hi))) * 0.15;
    s += (texture(_MainTex, clamp(v_uv + vec2(0, t.y), lo, hi)) + texture(_MainTex, clamp(v_uv - vec2(0, t.y), lo, hi))) * 0.15;
    fragColor = s;
})";

ShaderProperty Prop(const char* name, ShaderPropertyType type, Vector4 def = {1, 1, 1, 1}) {
    ShaderProperty p;
    p.name = name;
    p.id = Shader::PropertyToID(name);
    p.type = type;
    p.defaultValue = def;
    return p;
}

constexpr auto kColor = ShaderPropertyType::Color;
constexpr auto kFloat = ShaderPropertyType::Float;
constexpr auto kVector = ShaderPropertyType::Vector;
constexpr auto kMatrix = ShaderPropertyType::Matrix;
constexpr auto kTex = ShaderPropertyType::Texture;

ShaderPass Opaque(const char* f) { return {f, BlendMode::Opaque, true, true, true}; }
ShaderPass Blended(const char* f, BlendMode b, bool cull = true) { return {f, b, false, true, cull}; }
ShaderPass FullScreen(const char* f) { return {f, BlendMode::Opaque, false, false, false}; }

struct Registry {
    std::vector<std::unique_ptr<Shader>> owned;
    std::vector<Shader*> all;
    Shader& Add(const char* name, int queue, std::vector<ShaderProperty> props, std::vector<ShaderPass> passes) {
        // Object shaders go grey as a material's "_Saturation" falls from 1 to 0.
        if (std::string_view(name).substr(0, 7) != "Hidden/") props.push_back(Prop("_Saturation", kFloat, {1, 0, 0, 0}));
        auto s = std::make_unique<Shader>();
        s->name = name;
        s->renderQueue = queue;
        s->properties = std::move(props);
        s->passes = std::move(passes);
        all.push_back(s.get());
        owned.push_back(std::move(s));
        return *all.back();
    }
    Registry() {
        auto colorTex = [] { return std::vector{Prop("_Color", kColor), Prop("_MainTex", kTex)}; };
        Add("VertexLit", 2000, colorTex(), {Opaque(kVertexLit)});
        Add("Mobile/VertexLit", 2000, colorTex(), {Opaque(kVertexLit)});
        Add("Diffuse", 2000, colorTex(), {Opaque(kVertexLit)});
        Add("Toon/Basic", 2000, colorTex(), {Opaque(kToon)});
        Add("Unlit/Texture", 2000, {Prop("_MainTex", kTex)}, {Opaque(kUnlitTexture)});
        Add("Unlit/Texture And Color", 2000, colorTex(), {Opaque(kUnlitTextureColor)});
        Add("Unlit/Color", 2000, {Prop("_Color", kColor)}, {Opaque(kUnlitColor)});
        Add("Unlit/Transparent", 3000, colorTex(), {Blended(kUnlitTransparent, BlendMode::Alpha, false)});
        // The transparent program adding its light: black adds nothing, so a fade through black never darkens.
        Add("Unlit/Additive", 3000, colorTex(), {Blended(kUnlitTransparent, BlendMode::Additive, false)});
        Add("Particles/Additive", 3000, {Prop("_TintColor", kColor, {0.5f, 0.5f, 0.5f, 0.5f}), Prop("_MainTex", kTex)},
            {Blended(kParticles, BlendMode::Additive, false)});
        Add("Particles/Alpha Blended", 3000,
            {Prop("_TintColor", kColor, {0.5f, 0.5f, 0.5f, 0.5f}), Prop("_MainTex", kTex)},
            {Blended(kParticles, BlendMode::Alpha, false)});
        Add("Unlit/Alpha Mask", 3000,
            {Prop("_MainColor", kColor), Prop("_MainTex", kTex), Prop("_AlphaTex", kTex)},
            {Blended(kAlphaMask, BlendMode::Alpha, false)});
        Add("Unlit/Texture Scroll", 2000,
            {Prop("_Color", kColor), Prop("_MainTex", kTex), Prop("_SecondaryTex", kTex)}, {Opaque(kScrolling)});
        Add("GUI/Text Shader", 3000, colorTex(), {Blended(kText, BlendMode::Alpha, false)});
        Add("FX/Mirror Reflection", 2000,
            {Prop("_Color", kColor), Prop("_MainTex", kTex), Prop("_ReflectionTex", kTex), Prop("_ProjMatrix", kMatrix)},
            {Opaque(kMirror)});
        Add("Hidden/BlitCopy", 2000, {Prop("_MainTex", kTex)}, {FullScreen(kBlitCopy)});
        Add("Hidden/Desaturate", 2000, {Prop("_MainTex", kTex), Prop("_Saturation", kFloat, {0.9f, 0, 0, 0})},
            {FullScreen(kDesaturate)});
        Add("Hidden/Vignette", 2000, {Prop("_MainTex", kTex), Prop("_EdgeDarkness", kFloat, {0.9f, 0, 0, 0})},
            {FullScreen(kVignette)});
        Add("Hidden/EdgeDetect", 2000,
            {Prop("_MainTex", kTex), Prop("_CameraDepthNormalsTex", kTex), Prop("sensitivity", kVector),
             Prop("_BgFade", kFloat, {0, 0, 0, 0}), Prop("_BgColor", kVector)},
            {FullScreen(kEdgeThin.c_str()), FullScreen(kEdgeThick.c_str())});
        Add("Hidden/DepthNormals", 2000, {Prop("_DepthFar", kFloat, {1000, 0, 0, 0})}, {Opaque(kDepthNormals)});
        Add("Hidden/Blur", 2000,
            {Prop("_MainTex", kTex), Prop("_BlurSize", kFloat, {1, 0, 0, 0}), Prop("_BlurGrid", kVector)},
            {FullScreen(kBlur)});
    }
};
Registry& Shaders() {
    static Registry r;
    return r;
}

}  // namespace

int Shader::FindProperty(int id) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].id == id) return static_cast<int>(i);
    return -1;
}

Shader* Shader::Find(std::string_view name) {
    for (Shader* s : Shaders().all)
        if (s->name == name) return s;
    return nullptr;
}

const std::vector<Shader*>& Shader::All() { return Shaders().all; }

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id) {
    static const std::string none;
    PropertyNames& n = Names();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[static_cast<size_t>(id)] : none;
}

int ShaderIds::Color() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int ShaderIds::MainTex() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace cs
