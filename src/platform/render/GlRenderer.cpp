/*
 * Draws lists of meshes, blits and pixel reads through OpenGL 3.3 in an SDL window. Create runs
 * Init, which opens the context and registers the shader passes without compiling them. DrawView
 * then binds a target and, for each item, uploads the mesh, picks a program variant and binds the
 * material. GPU objects are made on first use and kept in handles stamped with this renderer's
 * owner number, so handles of another renderer are replaced. The screen may be drawn through a
 * multisampled framebuffer that is resolved in Present or ReadPixels. A buffer swap and a
 * depth-only clear can be put off, and are settled before later screen drawing needs them.
 */
#include "platform/render/GlRenderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace cs {

namespace {

// Every program is built in variants (see VariantDefines): with or without point lights, lit per
// pixel or per vertex, and by fog mode. The defines are known at compile time, so a variant pays
// only for what the view uses; the software rasteriser runs a loop or a fog branch for every
// pixel even when it does nothing.
const char* kVersion = "#version 330 core\n";

// Point lights fade with the square of the share of their range left.
const char* kPointLightSum = R"(
uniform int u_pointCount; uniform vec4 u_pointLights[4]; uniform vec3 u_pointColors[4];
vec3 PointLightSum(vec3 n, vec3 world) {
    vec3 sum = vec3(0.0);
#if POINT_LIGHTS
    for (int i = 0; i < u_pointCount; ++i) {
        vec3 d = u_pointLights[i].xyz - world;
        float dist = length(d);
        float fade = clamp(1.0 - dist / max(u_pointLights[i].w, 1e-4), 0.0, 1.0);
        sum += u_pointColors[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
    }
#endif
    return sum;
}
)";

// The attribute locations must match the layout in UploadMesh and the quad in Init. In fog mode 1
// v_fog is the share of unfogged colour: start 10, end 50 and depth 20 give 30 / 40 = 0.75. In the
// other modes it is density times depth, and the fragment stage applies the exponential.
const char* kVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec2 a_uv2;
uniform mat4 u_model; uniform mat4 u_view; uniform mat4 u_proj; uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST; uniform mat4 _ProjMatrix;
uniform vec3 u_lightDir; uniform float u_lightOn;
uniform float u_fogStart; uniform float u_fogEnd; uniform float u_fogDensity;
out vec3 v_normal; out vec4 v_color; out vec2 v_uv; out vec2 v_uv0; out vec2 v_uv2; out float v_depth; out vec4 v_proj;
out vec3 v_world; out float v_fog; out vec3 v_points;
#if FLAT_FACES && !VERTEX_LIGHTING
flat out float v_diffuse;
#else
out float v_diffuse;
#endif
void main() {
    vec4 world = u_model * vec4(a_pos, 1.0);
    vec4 view = u_view * world;
    v_world = world.xyz;
    gl_Position = u_proj * view;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_uv0 = a_uv;
    v_uv2 = a_uv2;
    v_depth = abs(view.z);
    v_proj = _ProjMatrix * vec4(a_pos, 1.0);
    // Both fog inputs are linear in the depth, so interpolating them loses nothing.
#if FOG_MODE == 1
    v_fog = (u_fogEnd - v_depth) / max(u_fogEnd - u_fogStart, 1e-4);
#else
    v_fog = u_fogDensity * v_depth;
#endif
#if VERTEX_LIGHTING
    vec3 n = normalize(v_normal);
    v_diffuse = max(dot(n, u_lightDir), 0.0) * u_lightOn;
    v_points = PointLightSum(n, v_world);
#elif FLAT_FACES
    v_diffuse = max(dot(normalize(v_normal), u_lightDir), 0.0) * u_lightOn;
#endif
}
)";

// Goes in front of each pass's fragment code. Diffuse, PointLighting, MainTexture and ApplyFog
// keep the same form in every variant, so a pass calls them without knowing which one is built.
// The fog factor is clamped here and not per vertex, because a clamped value is no longer linear
// and would interpolate wrongly across large triangles.
const char* kFragmentHeader = R"(
in vec3 v_normal; in vec2 v_uv; in vec2 v_uv0; in vec2 v_uv2; in float v_depth; in vec4 v_proj;
in vec3 v_world; in float v_fog;
#if WHITE_VERTICES
const vec4 v_color = vec4(1.0);  // not interpolated where every vertex has it
#else
in vec4 v_color;
#endif
out vec4 fragColor;
uniform vec3 u_ambient; uniform vec3 u_lightDir; uniform vec3 u_lightColor; uniform float u_lightOn;
uniform vec3 u_fogColor;
uniform float _Saturation;
#if VERTEX_LIGHTING
in float v_diffuse; in vec3 v_points;
float Diffuse(vec3 n) { return v_diffuse; }
vec3 PointLighting(vec3 n) { return v_points; }
#else
#if FLAT_FACES
// Each face's normal is the same all over it, and so is the sun's light on it.
flat in float v_diffuse;
float Diffuse(vec3 n) { return v_diffuse; }
#else
float Diffuse(vec3 n) { return max(dot(n, u_lightDir), 0.0) * u_lightOn; }
#endif
vec3 PointLighting(vec3 n) { return PointLightSum(n, v_world); }
#endif
vec3 Lighting(vec3 n) { return u_ambient + u_lightColor * Diffuse(n) + PointLighting(n); }
// A macro: the programs declare "_MainTex" after this header.
#if NO_MAIN_TEXTURE
#define MainTexture() vec4(1.0)
#else
#define MainTexture() texture(_MainTex, v_uv)
#endif
// Grey (0) to full colour (1), from the material's "_Saturation".
vec3 Saturate(vec3 c) { return mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, _Saturation); }
vec3 ApplyFog(vec3 c) {
#if FOG_MODE == 0
    return c;
#else
#if FOG_MODE == 1
    float f = v_fog;
#elif FOG_MODE == 2
    float f = exp(-v_fog);
#else
    float f = exp(-v_fog * v_fog);
#endif
    return mix(u_fogColor, c, clamp(f, 0.0, 1.0));
#endif
}
)";

// Bits 0-1 as named, 2-3 the fog mode (0 none), 4 a material without a main texture, 5 a mesh whose
// vertex colours are all white, 6 a mesh lit per pixel whose triangles each have one normal.
enum VariantBits {
    kPointLights = 1,
    kVertexLighting = 2,
    // A shift and not a flag: fog mode 3 becomes 3 << 2 = 12, which is the whole of kFogBits.
    kFogShift = 2,
    kFogBits = 12,
    kNoMainTexture = 16,
    kWhiteVertices = 32,
    kFlatFaces = 64
};
// Seven bits give 128 combinations. A new bit must double this, since variants index arrays of
// this size.
constexpr int kVariantCount = 128;

// Variant 9, for example, is 1 + 8: POINT_LIGHTS is 1, FOG_MODE is 8 >> 2 = 2 and the rest are 0.
std::string VariantDefines(int variant) {
    auto bit = [variant](int b) { return (variant & b) ? "1" : "0"; };
    return std::string("#define POINT_LIGHTS ") + bit(kPointLights) + "\n#define VERTEX_LIGHTING " + bit(kVertexLighting) +
           "\n#define FOG_MODE " + std::to_string((variant & kFogBits) >> kFogShift) + "\n#define NO_MAIN_TEXTURE " +
           bit(kNoMainTexture) + "\n#define WHITE_VERTICES " + bit(kWhiteVertices) + "\n#define FLAT_FACES " +
           bit(kFlatFaces) + "\n";
}

int VariantOf(const ViewState& v) {
    // The clamp keeps an odd mode number from spilling into the bits above the fog field. Mode 3
    // with point lights, lit per pixel, gives 12 + 1 = 13.
    const int fog = v.fog ? std::clamp(v.fogMode, 1, 3) : 0;
    return (v.pointLightCount > 0 ? kPointLights : 0) | (v.vertexLighting ? kVertexLighting : 0) | (fog << kFogShift);
}

/// Sampling the white stand-in for a missing texture costs as much as a real one.
int MaterialVariant(const Material& m) {
    // A shader without the property never samples it, so it gets no extra variant to compile.
    if (m.shader()->FindProperty(ShaderIds::MainTex()) < 0) return 0;
    const MaterialProperty* tex = m.Find(ShaderIds::MainTex());
    return tex && tex->texture ? 0 : kNoMainTexture;
}

// Both are negative, so a slot of 0 or more is an index into programs_. They differ so that a
// failed build is not tried again on every draw.
constexpr int kNotBuilt = -1, kFailed = -2;
// Position 3, normal 3, colour 4, uv 2 and uv2 2.
constexpr int kFloatsPerVertex = 14;
// Starts at 1 because 0 stands for no owner.
uint32_t gNextOwner = 1;
// The owner whose context may be used now, or 0 when there is none. The release functions compare
// handles with it.
uint32_t gLiveOwner = 0;

uint32_t Compile(GLenum type, const std::string& defines, const char* body, const char* tail, std::string& error) {
    GLuint s = glCreateShader(type);
    // GLSL wants the version line first, and the defines must come before the code that tests
    // them. A null tail, as for the vertex stage, becomes an empty string.
    const char* src[5] = {kVersion, defines.c_str(), kPointLightSum, body, tail ? tail : ""};
    glShaderSource(s, 5, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// For a texture, a is its name, b the framebuffer and c the depth renderbuffer of a render
// texture. A handle with another owner is left alone: its numbers belong to a different context
// and could name unrelated objects in this one.
void ReleaseTexture(GpuHandle& h) {
    if (h.owner != gLiveOwner || !h.owner) return;
    if (h.a) glDeleteTextures(1, &h.a);
    if (h.b) glDeleteFramebuffers(1, &h.b);
    if (h.c) glDeleteRenderbuffers(1, &h.c);
    h = {};
}

// Here a is the vertex array, b the vertex buffer and c the index buffer. The owner rule is that
// of ReleaseTexture.
void ReleaseMesh(GpuHandle& h) {
    if (h.owner != gLiveOwner || !h.owner) return;
    if (h.a) glDeleteVertexArrays(1, &h.a);
    if (h.b) glDeleteBuffers(1, &h.b);
    if (h.c) glDeleteBuffers(1, &h.c);
    h = {};
}

void SetMatrix(GLint loc, const Matrix4x4& m) {
    // Sent without transposing, so GL reads the memory of m.m column by column.
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m.m[0][0]);
}

}  // namespace

// A location of -1 means the linked program does not use that uniform; GL ignores values sent to
// -1, so most setters need no test.
struct GlRenderer::Program {
    GLuint id = 0;
    GLint model = -1, view = -1, proj = -1, normalMatrix = -1;
    GLint ambient = -1, lightDir = -1, lightColor = -1, lightOn = -1;
    GLint pointCount = -1, pointLights = -1, pointColors = -1;
    GLint fogColor = -1, fogStart = -1, fogEnd = -1, fogDensity = -1;
    // This list and propsST run parallel to the shader's properties: entry i of each belongs to
    // property i.
    std::vector<GLint> props;    ///< per shader property
    std::vector<GLint> propsST;  ///< "NAME_ST" per texture property
    const Shader* shader = nullptr;
    // Points into the shader's pass list, so that list must not grow or move while programs exist.
    const ShaderPass* pass = nullptr;
};

/// The programs of one shader pass, by variant: an index into programs_, or kNotBuilt / kFailed.
struct GlRenderer::PassPrograms {
    const Shader* shader = nullptr;
    size_t pass = 0;
    std::array<int, kVariantCount> variants{};
};

void GlRenderer::KeepLargeBlocksInHeap() {
    // Fixed values also switch off glibc's sliding thresholds, which follow the driver's churn.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // The heap's free top goes back to the system only above 256 MiB, and each growth takes 16 MiB
    // extra. Large buffers that come and go then reuse the same pages rather than being mapped and
    // cleared again.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const WindowOptions& options, std::string& error) {
    // Comes first so that the settings already hold when the driver starts to allocate.
    KeepLargeBlocksInHeap();
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // The destructor of r takes down whatever Init had made before it failed.
    if (!r->Init(options, error)) return nullptr;
    return r;
}

bool GlRenderer::Init(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // These must be set before the window is created, since they decide its pixel format and the
    // kind of context it can have.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // Done here because the destructor quits the video subsystem only when there is a window
        // or a context.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SetVSync(o.vsync);
    // A fresh number makes handles left by an earlier renderer look foreign, so UploadMesh and
    // TextureName create new objects for them.
    owner_ = gNextOwner++;
    gLiveOwner = owner_;
    GpuRelease::texture = &ReleaseTexture;
    GpuRelease::mesh = &ReleaseMesh;
    Screen::fullScreen = o.fullscreen;
    fullscreen_ = o.fullscreen;
    Screen::orientation = ScreenOrientation::LandscapeLeft;
    UpdateSize();

    // One white pixel takes the place of a null texture, so multiplying by the sample changes
    // nothing.
    GLuint white = 0xffffffffu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default filter expects mipmaps; without this setting the texture would be incomplete and
    // would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Full-screen quad in clip space for blits: position, then uv.
    const float quad[] = {-1, -1, 0, 0, -1, 1, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0, 1, 1, 1, 1, 1, -1, 1, 0};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Only x and y are stored; GL fills the missing z with 0.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    // The quad has no normal or colour array, so these constant values feed locations 1 and 2.
    // They are context state and not part of the vertex array object.
    glVertexAttrib4f(1, 0, 0, -1, 0);
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glBindVertexArray(0);
    GLint maxTexture = 0, maxBuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxBuffer);
    // A render texture needs a texture for colour and a renderbuffer for depth, so the smaller of
    // the two limits counts.
    maxTargetSize_ = std::max(1, std::min(maxTexture, maxBuffer));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    samples_ = PictureSamples(o.samples, maxSamples, rendererName ? rendererName : "");
    scratch_.reserve(4096 * kFloatsPerVertex);
    indexScratch_.reserve(8192);
    RegisterPrograms();
    return true;
}

// Gives the sample count to use, where 0 means no multisampling. Asking for 8 of a possible 16
// gives 8 on a hardware driver and 2 on a software one; asking for 1 gives 0.
int GlRenderer::PictureSamples(int asked, int driverMost, std::string_view renderer) {
    int samples = std::min(asked, driverMost);
    const bool software = renderer.find("llvmpipe") != std::string_view::npos ||
                          renderer.find("softpipe") != std::string_view::npos;
    if (software) samples = std::min(samples, 2);
    return samples < 2 ? 0 : samples;
}

// GL objects go first, while the context still exists, then the context, then the window.
GlRenderer::~GlRenderer() {
    if (context_) {
        ReleaseScreenTarget();
        for (auto& p : programs_) glDeleteProgram(p->id);
        for (uint32_t vs : vertexShaders_)
            if (vs) glDeleteShader(vs);
        if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
        if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
        if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
        // These handles index passes_, which goes away with this renderer.
        for (Shader* s : Shader::All()) s->gpuPasses.clear();
        // Textures and meshes may outlive the renderer. With no live owner their release calls
        // return early and touch no GL; their objects go with the context.
        gLiveOwner = 0;
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL down, which also closes its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void GlRenderer::RegisterPrograms() {
    vertexShaders_.assign(kVariantCount, 0);
    // Programs are built when a view first draws with them: a run builds only the few it uses.
    for (Shader* s : Shader::All()) {
        s->gpuPasses.assign(s->passes.size(), GpuHandle{});
        for (size_t i = 0; i < s->passes.size(); ++i) {
            PassPrograms pp;
            pp.shader = s;
            pp.pass = i;
            // The array starts out as zeros, which would read as the first program built.
            pp.variants.fill(kNotBuilt);
            s->gpuPasses[i].owner = owner_;
            // Here the handle's a is not a GL name but an index into passes_.
            s->gpuPasses[i].a = static_cast<uint32_t>(passes_.size());
            passes_.push_back(pp);
        }
    }
}

// Compiles every variant that can be drawn and stops at the first failure. Of the 128 per pass,
// the 32 that combine flat faces with vertex lighting are left out, because DrawItemOf never asks
// for them; 96 remain.
bool GlRenderer::BuildAllPrograms(std::string& error) {
    for (PassPrograms& pp : passes_)
        for (int variant = 0; variant < kVariantCount; ++variant) {
            if ((variant & kFlatFaces) && (variant & kVertexLighting)) continue;  // lit at the corners already
            int& slot = pp.variants[static_cast<size_t>(variant)];
            if (slot == kNotBuilt) slot = BuildProgram(*pp.shader, pp.pass, variant, error);
            if (slot < 0) return false;
        }
    return true;
}

uint32_t GlRenderer::VertexShader(int variant, std::string& error) {
    // The vertex stage is the same whatever the material's texture and the mesh's colours.
    variant &= ~(kNoMainTexture | kWhiteVertices);
    // Variants that differ only in the masked bits share this slot. The compiled stage is kept for
    // further programs until the destructor deletes it.
    uint32_t& vs = vertexShaders_[static_cast<size_t>(variant)];
    if (!vs) vs = Compile(GL_VERTEX_SHADER, VariantDefines(variant), kVertex, nullptr, error);
    if (!vs) error = "vertex program: " + error;
    return vs;
}

// Returns the new program's index in programs_, or -1 with the reason in error. The caller stores
// the result in the variant's slot.
int GlRenderer::BuildProgram(const Shader& s, size_t pass, int variant, std::string& error) {
    const GLuint vs = VertexShader(variant, error);
    if (!vs) return -1;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, VariantDefines(variant), kFragmentHeader, s.passes[pass].fragment, error);
    if (!fs) {
        error = "shader '" + s.name + "': " + error;
        return -1;
    }
    auto p = std::make_unique<Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // The vertex stage is detached because other programs reuse it. The fragment stage belongs to
    // this program alone: it stays attached, so the delete takes effect when the program goes.
    glDetachShader(p->id, vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader '" + s.name + "' does not link";
        glDeleteProgram(p->id);
        return -1;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->model = loc("u_model");
    p->view = loc("u_view");
    p->proj = loc("u_proj");
    p->normalMatrix = loc("u_normalMatrix");
    p->ambient = loc("u_ambient");
    p->lightDir = loc("u_lightDir");
    p->lightColor = loc("u_lightColor");
    p->lightOn = loc("u_lightOn");
    p->pointCount = loc("u_pointCount");
    p->pointLights = loc("u_pointLights");
    p->pointColors = loc("u_pointColors");
    p->fogColor = loc("u_fogColor");
    p->fogStart = loc("u_fogStart");
    p->fogEnd = loc("u_fogEnd");
    p->fogDensity = loc("u_fogDensity");
    // Adds an entry to both lists for every property, textures or not, so the indices stay in step
    // for BindMaterial.
    for (const ShaderProperty& prop : s.properties) {
        p->props.push_back(loc(prop.name.c_str()));
        p->propsST.push_back(loc((prop.name + "_ST").c_str()));
    }
    p->shader = &s;
    p->pass = &s.passes[pass];
    programs_.push_back(std::move(p));
    return static_cast<int>(programs_.size() - 1);
}

// Finds or builds the program for a pass. A pass number out of range means pass 0. The result is
// null when the shader was not registered by this renderer, or when neither the variant nor the
// plain one builds; callers then skip the draw.
const GlRenderer::Program* GlRenderer::ProgramFor(const Shader& s, int pass, int variant) {
    if (pass < 0 || pass >= static_cast<int>(s.gpuPasses.size())) pass = 0;
    if (s.gpuPasses.empty() || s.gpuPasses[static_cast<size_t>(pass)].owner != owner_) return nullptr;
    // The reference stays valid during a build, which adds to programs_ and not to passes_.
    PassPrograms& pp = passes_[s.gpuPasses[static_cast<size_t>(pass)].a];
    int slot = Built(pp, variant);
    if (slot < 0 && variant != 0) slot = Built(pp, 0);  // drawn without its lighting and fog variant
    // Each program is held by its own pointer, so the address returned survives later growth of
    // programs_; DrawItemOf remembers it between draws.
    return slot >= 0 ? programs_[static_cast<size_t>(slot)].get() : nullptr;
}

int GlRenderer::Built(PassPrograms& pp, int variant) {
    int& slot = pp.variants[static_cast<size_t>(variant)];
    if (slot != kNotBuilt) return slot;
    std::string error;
    slot = BuildProgram(*pp.shader, pp.pass, variant, error);
    if (slot < 0) {
        Log::Error(error);
        // BuildProgram's -1 equals kNotBuilt. Stored as it is, it would compile and log the same
        // error again on each draw.
        slot = kFailed;
    }
    return slot;
}

void GlRenderer::SetVSync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
    // Read back because the driver may refuse the interval; Present chooses its way of swapping by
    // what really holds.
    swapWaitsForDisplay_ = SDL_GL_GetSwapInterval() != 0;
}

void GlRenderer::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Screen::fullScreen = on;
    fullscreen_ = on;
    UpdateSize();
}

void GlRenderer::ApplyScreenSettings() {
    // fullscreen_ is the mode last applied and Screen::fullScreen the one wanted, so the window is
    // touched only when they differ.
    if (Screen::fullScreen != fullscreen_) SetFullscreen(Screen::fullScreen);
}

void GlRenderer::UpdateSize() {
    // This is the size in pixels, which can be larger than the window size on a high-density
    // display.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::SetSize(width_, height_);
    Screen::orientation = width_ >= height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// Ends a frame: resolves the multisampled picture, then swaps now or leaves the swap to
// ShowWaitingFrame. The size is read last, so a resize takes effect between frames.
void GlRenderer::Present() {
    ResolveScreen();
    if (swapWaitsForDisplay_) {
        SDL_GL_SwapWindow(window_);
    } else {
        // The swap waits until the rasteriser has drawn the whole picture. Put off until the next
        // frame first draws to the screen, it lets the game's next update run while the rasteriser's
        // threads finish this one; the flush sets them on what is still queued.
        glFlush();
        frameWaiting_ = true;
    }
    UpdateSize();
}

// Does nothing when no swap is waiting, so any path about to write to the window can call it.
void GlRenderer::ShowWaitingFrame() {
    if (!frameWaiting_) return;
    frameWaiting_ = false;
    SDL_GL_SwapWindow(window_);
}

// Names the framebuffer that screen drawing goes to: 0, the window itself, without multisampling,
// otherwise a target that is built on first use and again whenever the window size has changed.
uint32_t GlRenderer::ScreenFramebuffer() {
    if (!samples_) return 0;
    if (msaaFbo_ && msaaWidth_ == width_ && msaaHeight_ == height_) return msaaFbo_;
    ReleaseScreenTarget();
    msaaWidth_ = width_;
    msaaHeight_ = height_;
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The driver cannot multisample at this size: draw straight into the window from now on.
        ReleaseScreenTarget();
        samples_ = 0;
        return 0;
    }
    return msaaFbo_;
}

void GlRenderer::ResolveScreen() {
    if (!msaaFbo_) return;
    // The back buffer may still hold the previous frame, and the blit would overwrite it before it
    // was shown.
    ShowWaitingFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source needs both rectangles to be the same size, so the target's own size is
    // used for both. Only colour is copied; depth is not needed after the frame.
    glBlitFramebuffer(0, 0, msaaWidth_, msaaHeight_, 0, 0, msaaWidth_, msaaHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ReleaseScreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    // With zero names, ScreenFramebuffer builds a new target and ResolveScreen returns at once.
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

// ---------------------------------------------------------------- resources

void GlRenderer::UploadMesh(const Mesh& m) {
    GpuHandle& h = m.gpu;
    if (h.owner != owner_) {
        // Old names are dropped without deleting them, since they belong to another context.
        h = {};
        h.owner = owner_;
        glGenVertexArrays(1, &h.a);
        glGenBuffers(1, &h.b);
        glGenBuffers(1, &h.c);
        glBindVertexArray(h.a);
        glBindBuffer(GL_ARRAY_BUFFER, h.b);
        // The vertex array object records this binding, and each attribute pointer below records
        // the vertex buffer bound above; a draw then needs only h.a.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.c);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[5] = {3, 3, 4, 2, 2};
        size_t offset = 0;
        // The offsets come out as 0, 3, 6, 10 and 12 floats, with a stride of 56 bytes.
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[i]);
        }
    }
    if (h.version == m.version()) return;
    h.version = m.version();
    const size_t n = m.vertices().size();
    scratch_.resize(n * kFloatsPerVertex);
    const auto& pos = m.vertices();
    const auto& nrm = m.normals();
    const auto& col = m.colors();
    const auto& uv = m.uv();
    const auto& uv2 = m.uv2();
    h.whiteVertices = true;
    for (size_t i = 0; i < n; ++i) {
        float* f = &scratch_[i * kFloatsPerVertex];
        // The optional arrays may be empty or shorter than the positions; missing entries get a
        // normal of (0, 0, -1), white and a zero uv.
        Vector3 nn = i < nrm.size() ? nrm[i] : Vector3{0, 0, -1};
        Color c = i < col.size() ? col[i] : Color::white();
        h.whiteVertices = h.whiteVertices && c == Color::white();
        Vector2 t = i < uv.size() ? uv[i] : Vector2{};
        Vector2 t2 = i < uv2.size() ? uv2[i] : Vector2{};
        const float v[kFloatsPerVertex] = {pos[i].x, pos[i].y, pos[i].z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a, t.x, t.y, t2.x, t2.y};
        std::copy(v, v + kFloatsPerVertex, f);
    }
    indexScratch_.clear();
    // Sub-meshes are laid end to end in order; DrawItemOf finds a sub-mesh by adding up the sizes
    // of those before it.
    for (int s = 0; s < m.subMeshCount(); ++s)
        for (int i : m.GetTriangles(s)) indexScratch_.push_back(static_cast<uint32_t>(i));
    h.flatFaces = true;
    // Must use the same default normal as the vertex loop, or the flag would not describe what was
    // uploaded.
    auto normal = [&](uint32_t i) { return i < nrm.size() ? nrm[i] : Vector3{0, 0, -1}; };
    // The search stops at the first triangle whose corners differ. A mesh without triangles counts
    // as flat.
    for (size_t t = 0; t + 2 < indexScratch_.size() && h.flatFaces; t += 3) {
        const Vector3 a = normal(indexScratch_[t]);
        h.flatFaces = a == normal(indexScratch_[t + 1]) && a == normal(indexScratch_[t + 2]);
    }
    // The vertex array comes first: binding the index buffer changes whichever one is bound.
    glBindVertexArray(h.a);
    glBindBuffer(GL_ARRAY_BUFFER, h.b);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.c);
    GLsizeiptr vbytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
    GLsizeiptr ibytes = static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t));
    // Grow with room to spare, so a mesh rebuilt every frame keeps its buffers.
    if (static_cast<int>(n) > h.capacity) {
        // For 100 vertices vbytes is 5600, so the buffer gets 11264 bytes and the capacity becomes
        // 200 vertices. A rebuild with up to 200 skips this step.
        glBufferData(GL_ARRAY_BUFFER, vbytes * 2 + 64, nullptr, GL_DYNAMIC_DRAW);
        h.capacity = static_cast<int>(n) * 2;
    }
    if (static_cast<int>(indexScratch_.size()) > h.indexCapacity) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes * 2 + 64, nullptr, GL_DYNAMIC_DRAW);
        h.indexCapacity = static_cast<int>(indexScratch_.size()) * 2;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, scratch_.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, indexScratch_.data());
}

// Returns the GL name of a texture, creating or updating its storage first. It leaves the texture
// bound to the active unit, so the caller must choose the unit beforehand.
uint32_t GlRenderer::TextureName(Texture* t) {
    if (!t) return whiteTexture_;
    GpuHandle& h = t->gpu;
    if (h.owner != owner_) {
        h = {};
        h.owner = owner_;
        glGenTextures(1, &h.a);
    }
    glBindTexture(GL_TEXTURE_2D, h.a);
    // Filter and wrap are set on each call, so a change to either takes effect without a new
    // version.
    GLint filter = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = t->wrapMode == TextureWrapMode::Clamp || t->isRenderTexture() ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->isRenderTexture()) {
        auto* rt = static_cast<RenderTexture*>(t);
        // For a render texture the version is only a flag: 1 means that its storage and
        // framebuffer exist.
        if (h.version != 1) {
            h.version = 1;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &h.b);
            glBindFramebuffer(GL_FRAMEBUFFER, h.b);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.a, 0);
            if (rt->depth > 0) {
                glGenRenderbuffers(1, &h.c);
                glBindRenderbuffer(GL_RENDERBUFFER, h.c);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, h.c);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            rt->Create();
        }
    } else {
        auto* t2 = static_cast<Texture2D*>(t);
        // pixels() is read only when the version has moved on, and then the whole image is sent
        // again.
        if (h.version != t2->version()) {
            h.version = t2->version();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->pixels().data());
        }
    }
    return h.a;
}

void GlRenderer::BindTarget(RenderTexture* rt) {
    if (!rt) {
        // The back buffer must be shown before anything new is drawn over it.
        ShowWaitingFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
        return;
    }
    // Called for its effect: it makes the framebuffer in gpu.b if there is none yet. It can leave
    // framebuffer 0 bound, so the bind has to follow.
    TextureName(rt);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->gpu.b);
}

// ---------------------------------------------------------------- drawing

void GlRenderer::Apply(const ShaderPass& p, bool invertCulling) {
    // With the test off GL writes no depth either, whatever zWrite says.
    if (p.zTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Equal depth passes, so a later draw of the same surface shows over the earlier one.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(p.zWrite ? GL_TRUE : GL_FALSE);
    if (p.cullBack) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces wind clockwise on screen; a mirrored camera swaps them.
        glFrontFace(invertCulling ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    switch (p.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5
            // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

// Sends the values that are the same for a whole view. The program must be in use already, since
// glUniform writes to the current one, and each program keeps its own copy.
void GlRenderer::SetFrameUniforms(const Program& p, const ViewState& v) {
    SetMatrix(p.view, v.view);
    SetMatrix(p.proj, v.projection);
    glUniform3f(p.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
    // The shaders take the dot product with this directly, so it must have length 1.
    Vector3 l = v.toLight.normalized();
    glUniform3f(p.lightDir, l.x, l.y, l.z);
    glUniform3f(p.lightColor, v.lightColor.r, v.lightColor.g, v.lightColor.b);
    glUniform1f(p.lightOn, v.lightOn ? 1.0f : 0.0f);
    glUniform1i(p.pointCount, v.pointLightCount);
    if (v.pointLightCount > 0) {
        // The shader arrays hold four lights, so kMaxPointLights must not exceed that, nor
        // pointLightCount exceed kMaxPointLights.
        float lights[ViewState::kMaxPointLights * 4], colors[ViewState::kMaxPointLights * 3];
        for (int i = 0; i < v.pointLightCount; ++i) {
            const Vector4& l = v.pointLights[i];
            const Color& c = v.pointLightColors[i];
            lights[i * 4] = l.x;
            lights[i * 4 + 1] = l.y;
            lights[i * 4 + 2] = l.z;
            lights[i * 4 + 3] = l.w;
            colors[i * 3] = c.r;
            colors[i * 3 + 1] = c.g;
            colors[i * 3 + 2] = c.b;
        }
        glUniform4fv(p.pointLights, v.pointLightCount, lights);
        glUniform3fv(p.pointColors, v.pointLightCount, colors);
    }
    glUniform3f(p.fogColor, v.fogColor.r, v.fogColor.g, v.fogColor.b);
    glUniform1f(p.fogStart, v.fogStart);
    glUniform1f(p.fogEnd, v.fogEnd);
    glUniform1f(p.fogDensity, v.fogDensity);
}

void GlRenderer::BindMaterial(const Program& prog, const Material& m) {
    const Shader& s = *prog.shader;
    int unit = 0;
    // Goes through the shader's properties and not the material's. Uniforms keep their values
    // between draws, so a property the material lacks must be set to its default or the last
    // material's value would show.
    for (size_t i = 0; i < s.properties.size(); ++i) {
        const ShaderProperty& sp = s.properties[i];
        GLint loc = prog.props[i];
        const MaterialProperty* mp = m.Find(sp.id);
        const Vector4 v = mp ? mp->value : sp.defaultValue;
        switch (sp.type) {
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector: glUniform4f(loc, v.x, v.y, v.z, v.w); break;
            case ShaderPropertyType::Float: glUniform1f(loc, v.x); break;
            case ShaderPropertyType::Matrix: SetMatrix(loc, mp ? mp->matrix : Matrix4x4::identity()); break;
            case ShaderPropertyType::Texture: {
                // The unit has to be active before TextureName runs, because that binds to the
                // active unit.
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, TextureName(mp ? mp->texture.get() : nullptr));
                glUniform1i(loc, unit++);
                Vector2 sc = mp ? mp->scale : Vector2{1, 1}, of = mp ? mp->offset : Vector2{};
                // Scale goes in xy and offset in zw: scale 2 and offset 0.5 take a uv of 0.25 to
                // 1.
                glUniform4f(prog.propsST[i], sc.x, sc.y, of.x, of.y);
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

namespace {

// A linear fog leaves what lies wholly nearer than this as it is: those draws skip it.
float FogFreeWithin(const ViewState& v) {
    // With start 10 and end 50 this gives 10. The 1e-4 floor is the one in the vertex shader, so
    // both agree when start and end meet. Other fog modes act from depth 0, and minus infinity
    // keeps any finite distance from passing.
    return v.fog && v.fogMode == 1 ? v.fogEnd - std::max(v.fogEnd - v.fogStart, 1e-4f)
                                   : -std::numeric_limits<float>::infinity();
}

/// An opaque draw whose material samples a render texture.
bool ReadsARenderTexture(const DrawItem& it) {
    // Draws from 2500 up keep their place in the list, as blending depends on the order.
    if (it.queue >= 2500) return false;
    for (const MaterialProperty& p : it.material->properties())
        if (p.type == ShaderPropertyType::Texture && p.texture && p.texture->isRenderTexture()) return true;
    return false;
}

}  // namespace

// Draws one item of a view. The struct d carries the view's variant and the last program used, so
// consecutive items with the same program skip the view's uniforms and the fixed state.
void GlRenderer::DrawItemOf(ViewDraws& d, const DrawItem& it) {
    UploadMesh(*it.mesh);
    int drawVariant = d.variant | MaterialVariant(*it.material) | (it.mesh->gpu.whiteVertices ? kWhiteVertices : 0) |
                      (it.mesh->gpu.flatFaces && !(d.variant & kVertexLighting) ? kFlatFaces : 0);
    // Clears the fog field for an item that lies wholly before the fog: variant 13 becomes 1.
    if (it.farthest <= d.fogFreeWithin) drawVariant &= ~kFogBits;
    const Program* p = ProgramFor(*it.material->shader(), 0, drawVariant);
    if (!p) return;
    if (p != d.last) {
        glUseProgram(p->id);
        SetFrameUniforms(*p, d.view);
        Apply(*p->pass, d.view.invertCulling);
        d.last = p;
    }
    BindMaterial(*p, *it.material);
    SetMatrix(p->model, it.model);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
    // scale of (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0). The vertex shader normalises the result
    // where it uses it for light.
    Matrix4x4 nm = it.model.inverse().transpose();
    const float n3[9] = {nm.m[0][0], nm.m[0][1], nm.m[0][2], nm.m[1][0], nm.m[1][1], nm.m[1][2], nm.m[2][0], nm.m[2][1], nm.m[2][2]};
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, n3);
    // Finds the start of the sub-mesh in the shared index buffer: after a first one of 36 indices,
    // the second begins at byte 144.
    size_t first = 0;
    for (int s = 0; s < it.subMesh; ++s) first += it.mesh->GetTriangles(s).size();
    size_t n = it.mesh->GetTriangles(it.subMesh).size();
    glBindVertexArray(it.mesh->gpu.a);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
}

namespace {
// Shared edges count as covered, so equal rectangles cover each other.
bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}
}  // namespace

// Returns true when the view needs nothing more now because its depth clear has been noted for
// later.
bool GlRenderer::PutOffDepthClear(const ViewState& v, size_t count) {
    // This view clears at least the waiting area itself, now or as the new waiting clear, so the
    // old one is dropped.
    if (depthClearPutOff_ && v.clearDepth && Covers(v.viewport, putOffDepthClear_)) depthClearPutOff_ = false;
    if (count > 0 || !v.clearDepth || v.clearColor) return false;
    // One rectangle can wait at a time; one that does not contain the new area is carried out
    // first.
    if (depthClearPutOff_ && !Covers(putOffDepthClear_, v.viewport)) ClearPutOffDepth();
    // A clear still waiting here contains the new area, so the larger rectangle is kept: 800 by
    // 600 stays when 400 by 300 arrives.
    if (!depthClearPutOff_) putOffDepthClear_ = v.viewport;
    depthClearPutOff_ = true;
    return true;
}

void GlRenderer::ClearPutOffDepth() {
    if (!depthClearPutOff_) return;
    depthClearPutOff_ = false;
    BindTarget(nullptr);
    const Rect& r = putOffDepthClear_;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    // glClear obeys the depth mask, which the last pass drawn may have switched off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawView(const ViewState& v, RenderTexture* target, const DrawItem* items, size_t count) {
    // A view that only clears the screen's depth and draws nothing (an overlay camera with nothing
    // to show) would cost the rasteriser a pass over the whole picture: the clear waits until a draw
    // on the screen needs it, and a later clear of the screen's depth that covers it replaces it.
    if (!target && PutOffDepthClear(v, count)) return;
    // Drawing to a render texture leaves the screen's depth alone, so only a screen view settles
    // the waiting clear.
    if (!target) ClearPutOffDepth();
    BindTarget(target);
    glViewport(static_cast<GLint>(v.viewport.x), static_cast<GLint>(v.viewport.y),
               static_cast<GLsizei>(v.viewport.width), static_cast<GLsizei>(v.viewport.height));
    // The viewport does not limit glClear; without the scissor a view on part of the target would
    // wipe all of it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(v.viewport.x), static_cast<GLint>(v.viewport.y),
              static_cast<GLsizei>(v.viewport.width), static_cast<GLsizei>(v.viewport.height));
    GLbitfield clear = 0;
    if (v.clearColor) {
        glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (v.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    ViewDraws draws{v, VariantOf(v), FogFreeWithin(v)};
    // Sampling a texture that a queued draw still writes makes the software rasteriser finish all
    // it has queued first. So the opaque draws that read a render texture (the floor its reflection)
    // come first in the pass, when little is queued, and a flush sets the rasteriser on them (the
    // floor covers most of the picture) while the rest of the pass is sent. Among opaque draws that
    // test and write depth, the order changes nothing but which of two at the same depth shows.
    size_t early = 0;
    for (size_t i = 0; i < count; ++i)
        if (ReadsARenderTexture(items[i])) {
            DrawItemOf(draws, items[i]);
            ++early;
        }
    if (early > 0) glFlush();
    // With no early draws the materials need not be searched again; otherwise those already drawn
    // are skipped.
    for (size_t i = 0; i < count; ++i)
        if (early == 0 || !ReadsARenderTexture(items[i])) DrawItemOf(draws, items[i]);
    // Unbound so that later buffer bindings cannot change the last mesh's vertex array.
    glBindVertexArray(0);
}

void GlRenderer::Blit(Texture* source, RenderTexture* dest, const Material& material, int pass, const Rect& viewport) {
    // Variant 0 has no fog and no point lights, and it samples the main texture.
    const Program* p = ProgramFor(*material.shader(), pass, 0);
    if (!p) return;
    BindTarget(dest);
    // An empty rectangle stands for the whole target.
    if (viewport.width > 0 && viewport.height > 0)
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
                   static_cast<GLsizei>(viewport.height));
    else
        glViewport(0, 0, dest ? dest->width() : width_, dest ? dest->height() : height_);
    glUseProgram(p->id);
    // The quad is already in clip space, so view, projection and model are all identity.
    ViewState identity;
    identity.view = Matrix4x4::identity();
    identity.projection = Matrix4x4::identity();
    SetFrameUniforms(*p, identity);
    SetMatrix(p->model, Matrix4x4::identity());
    // A copy, so the shader's own pass keeps its settings; its blend mode still applies. As depth
    // is neither tested nor written, a put-off depth clear can go on waiting.
    ShaderPass full = *p->pass;
    full.zTest = false;
    full.zWrite = false;
    full.cullBack = false;
    Apply(full, false);
    (void)source;  // bound by the caller as "_MainTex"
    BindMaterial(*p, material);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

// Reads a rectangle as RGBA bytes, bottom row first, as GL gives it. An empty rectangle returns
// false and leaves rgba as it was.
bool GlRenderer::ReadPixels(RenderTexture* source, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) return false;
    // A multisampled framebuffer cannot be read directly, so the picture is first resolved into
    // the back buffer.
    if (!source) ResolveScreen();
    if (source) BindTarget(source);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!source) glReadBuffer(GL_BACK);
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Rows follow each other without padding, which matches the w * h * 4 bytes reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace cs
