#pragma once
// The drawing interface behind the render module: GlRenderer draws with OpenGL, NullRenderer keeps
// nothing and draws nothing (headless runs and most tests).
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class Mesh;
class Material;
class RenderTexture;
class Texture;

/// One sub-mesh to draw with one material pass.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    int queue = 2000;
    float distance = 0;  ///< from the camera, for sorting
    /// No point of what it draws lies further from the camera than this (a linear fog that starts
    /// beyond it leaves the draw as it is).
    float farthest = std::numeric_limits<float>::infinity();
};

/// What a camera pass needs from the scene: matrices, clearing, lights and fog.
struct ViewState {
    Matrix4x4 view;
    Matrix4x4 projection;
    Rect viewport;  ///< pixels of the target
    bool clearColor = true;
    bool clearDepth = true;
    Color background{0.19f, 0.3f, 0.47f, 0};
    bool invertCulling = false;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    bool lightOn = false;
    Vector3 toLight{0, 1, 0};  ///< world direction towards the directional light
    Color lightColor{1, 1, 1, 1};
    /// Point lights shading lit materials: position and range, colour times intensity.
    static constexpr int kMaxPointLights = 4;
    int pointLightCount = 0;
    Vector4 pointLights[kMaxPointLights];  ///< xyz world position, w range
    Color pointLightColors[kMaxPointLights];
    /// Lit materials take their lighting per vertex (cheap levels) instead of per pixel.
    bool vertexLighting = false;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    int fogMode = 1;  ///< 1 linear, 2 exponential, 3 exponential squared
    float fogDensity = 0.01f;
    float fogStart = 0, fogEnd = 300;
};

class RenderBackend {
public:
    virtual ~RenderBackend();
    struct PerWorld {
        RenderBackend* current = nullptr;
    };
    /// The backend of the current world's render module (null before one exists).
    static constexpr WorldField<&PerWorld::current> current{};

    virtual bool isNull() const = 0;
    /// Size of the screen's drawable in pixels.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    /// Draws sorted items into target (null: the screen) after clearing as view asks.
    virtual void DrawView(const ViewState& view, RenderTexture* target, const DrawItem* items, size_t count) = 0;
    /// Draws source through the material pass over dest (null: the screen), within viewport
    /// (pixels; an empty rect covers the whole target).
    virtual void Blit(Texture* source, RenderTexture* dest, const Material& material, int pass, const Rect& viewport) = 0;
    /// Reads RGBA8 pixels (row 0 at the bottom) from a target (null: the screen); false when nothing was drawn.
    virtual bool ReadPixels(RenderTexture* source, int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;
    /// Shows the finished frame.
    virtual void Present() {}
    /// Applies what game code set on Screen (full screen) before a frame is drawn.
    virtual void ApplyScreenSettings() {}
    /// Largest width or height of an off-screen target.
    virtual int maxTargetSize() const { return 16384; }
};

}  // namespace cs
