#pragma once
// The render step of the frame: every enabled camera by depth, its callbacks and image effects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/Texture.h"

namespace cs {

class Camera;
class Light;
class Renderer;
class ParticleSystem;

class RenderModule : public EngineModule {
public:
    /// Starts with the null backend.
    RenderModule();
    explicit RenderModule(std::unique_ptr<RenderBackend> backend);
    ~RenderModule() override;
    /// The current world's module (made with the null backend when missing).
    static RenderModule& Get();

    RenderBackend& backend() { return *backend_; }
    /// Swaps the backend (the window runner installs the GL one).
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    void Animate(float dt) override;
    void Render() override;
    void Shutdown() override;

    /// Draws one camera now: pre-render, culling, OnWillRenderObject, drawing, post-render, effects.
    void RenderCamera(Camera& camera);
    Camera* MainCamera() const;

    /// Writes the next rendered frame to a PNG at superSize times the screen's resolution (that
    /// frame is drawn into an off-screen target of that size, with Screen reporting it, and shown
    /// scaled down). The file is compressed and written off the frame (FinishScreenshots waits).
    void RequestScreenshot(std::string path, int superSize = 1);
    /// Waits until the screenshots asked for are written; false when the last one was not.
    bool FinishScreenshots();
    /// Writes the last drawn screen now; false (and a log line) when it cannot.
    bool WriteScreenshot(const std::string& path);
    /// What stands for the screen while this frame is drawn (null: the screen itself).
    RenderTexture* screenTarget() const { return screenTarget_.get(); }

    // Registries kept by the components' OnEnable/OnDisable.
    void AddRenderer(Renderer* r);
    void RemoveRenderer(Renderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    void AddParticleSystem(ParticleSystem* p);
    void RemoveParticleSystem(ParticleSystem* p);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    /// False when nobody looks at this world's frames (a headless game run): Render() then leaves
    /// the cameras, their callbacks and the renderers alone. Particles still simulate.
    bool watched = true;

    /// Frames drawn, and the draw items and their triangles the last frame submitted through its
    /// cameras, the passes they draw inside their callbacks (a reflection) included (diagnostics and
    /// tests).
    int framesRendered = 0;
    size_t lastDrawCount = 0;
    size_t lastTriangleCount = 0;

private:
    struct Pass {
        std::vector<Renderer*> visible;
        std::vector<DrawItem> items;
        std::vector<DrawItem> depthItems;  ///< the opaque items drawn into the depth-normals texture
        std::vector<Component*> effects;
    };
    void FillView(Camera& c, ViewState& v) const;
    void FillPointLights(const Camera& c, ViewState& v) const;
    void Cull(Camera& c, Pass& pass);
    void Collect(Camera& c, Pass& pass);
    void RunEffects(Camera& c, Pass& pass, RenderTexture* source);
    /// Takes the screenshot of the frame just drawn: reads it back and ends a large capture.
    bool ReadCapture(std::vector<uint8_t>& rgba, int& w, int& h);
    void BeginLargeCapture();
    /// Draws the camera's depth-normals texture when its depth-texture mode asks for one.
    void DrawDepthNormals(Camera& c, Pass& pass);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<std::unique_ptr<Pass>> passes_;  ///< one per nesting depth (Render() inside callbacks)
    int depth_ = 0;
    size_t frameDraws_ = 0, frameTriangles_ = 0;  ///< counted while the frame is drawn
    std::string screenshotPath_;
    int superSize_ = 1;
    bool lastScreenshotRead_ = true;
    std::shared_ptr<RenderTexture> screenTarget_;  ///< the large capture being drawn
    int savedScreenWidth_ = 0, savedScreenHeight_ = 0;
    Rect savedSafeArea_;
    std::vector<uint8_t> capture_;
    ScreenshotWriter writer_;
    Material depthNormalsMaterial_{Shader::Find("Hidden/DepthNormals")};
};

/// Full-screen drawing through materials.
struct Graphics {
    /// Draws source into dest (null: the screen or the camera's target) through a material pass.
    static void Blit(Texture* source, RenderTexture* dest, Material* material = nullptr, int pass = 0);
    static void Blit(const std::shared_ptr<Texture>& source, RenderTexture* dest, Material* material = nullptr,
                     int pass = 0) {
        Blit(source.get(), dest, material, pass);
    }
    /// Draws a texture over the whole of the active render texture (else the camera's target or the screen)
    /// as one quad of the unit square, blended by the material's pass ("_MainTex" = texture).
    static void DrawTexture(Texture* texture, Material& material, int pass = 0) {
        Blit(texture, RenderTexture::active, &material, pass);
    }
    /// Clears the active render texture (or the current target when none is active).
    static void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color);
    struct PerWorld {
        int blitCount = 0;
    };
    /// Blits issued in the current world (tests read it).
    static constexpr WorldField<&PerWorld::blitCount> blitCount{};
};

struct ScreenCapture {
    /// PNG of the next rendered frame at superSize times the screen's resolution.
    static void CaptureScreenshot(const std::string& path, int superSize = 1) {
        RenderModule::Get().RequestScreenshot(path, superSize);
    }
};

}  // namespace cs
