#pragma once
// OpenGL 3.3 core backend in an SDL2 window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderBackend.h"

struct SDL_Window;

namespace cs {

class Shader;
struct GpuHandle;

struct WindowOptions {
    std::string title = "Courtside";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
    bool hidden = false;  ///< tests draw without showing the window
    /// Samples per pixel of the window's picture (0: no multisampling). The cameras then draw into a
    /// multisampled picture that is resolved into the window at every frame; a driver that offers
    /// fewer samples gives its most, and one without multisampling a plain picture.
    int samples = 0;
};

class GlRenderer : public RenderBackend {
public:
    /// Opens the window and context; null with error filled when there is no display or no GL 3.3.
    /// Also keeps the heap's large blocks (KeepLargeBlocksInHeap).
    static std::unique_ptr<GlRenderer> Create(const WindowOptions& options, std::string& error);
    /// Samples the picture is drawn with: those asked within the driver's most, none below 2, and at
    /// most 2 on a software rasteriser (a GL_RENDERER naming llvmpipe or softpipe), where each
    /// sample costs nearly a whole frame's shading.
    static int PictureSamples(int asked, int driverMost, std::string_view renderer);
    /// The software GL driver allocates and frees blocks of megabytes every frame; by default glibc
    /// maps them fresh and trims them from the heap each time, so every frame faults them in
    /// again. This keeps such blocks in the heap and the heap's top from being returned.
    static void KeepLargeBlocksInHeap();
    ~GlRenderer() override;

    bool isNull() const override { return false; }
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    void DrawView(const ViewState& view, RenderTexture* target, const DrawItem* items, size_t count) override;
    void Blit(Texture* source, RenderTexture* dest, const Material& material, int pass, const Rect& viewport) override;
    bool ReadPixels(RenderTexture* source, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;
    void Present() override;
    void ApplyScreenSettings() override;
    int maxTargetSize() const override { return maxTargetSize_; }
    /// Builds every shader pass in every variant now (programs are otherwise built on first use);
    /// false with the first compile or link error.
    bool BuildAllPrograms(std::string& error);

    void SetFullscreen(bool on);
    void SetVSync(bool on);
    /// Reads the drawable size again (after the window was resized) into Screen.
    void UpdateSize();
    SDL_Window* window() const { return window_; }
    /// Samples per pixel the window's picture got (0: not multisampled).
    int samples() const { return samples_; }

private:
    struct Program;
    struct PassPrograms;
    GlRenderer() = default;
    bool Init(const WindowOptions& o, std::string& error);
    /// The framebuffer the window's cameras draw into: the multisampled picture when there is one
    /// (made again at the window's size when that changes), else the window's own.
    uint32_t ScreenFramebuffer();
    /// Resolves the multisampled picture into the window's back buffer.
    void ResolveScreen();
    /// Swaps the frame that Present left in the back buffer onto the window, if one waits there.
    void ShowWaitingFrame();
    /// Puts off the screen's depth clear of a view that draws nothing and clears only the depth;
    /// drops a put-off clear that this view's depth clear covers. True when the view is done.
    bool PutOffDepthClear(const ViewState& v, size_t count);
    /// Clears the screen's depth where a put-off clear asked it, if one waits.
    void ClearPutOffDepth();
    void ReleaseScreenTarget();
    void RegisterPrograms();
    /// The program index of a pass variant, built now if it was not (kFailed, logged, when it fails).
    int Built(PassPrograms& pp, int variant);
    /// The program of a shader pass in a variant, built on first use (the plain one if that fails).
    const Program* ProgramFor(const Shader& s, int pass, int variant);
    int BuildProgram(const Shader& s, size_t pass, int variant, std::string& error);
    uint32_t VertexShader(int variant, std::string& error);
    void UploadMesh(const class Mesh& m);
    uint32_t TextureName(Texture* t);
    void BindTarget(RenderTexture* rt);
    void Apply(const struct ShaderPass& p, bool invertCulling);
    void BindMaterial(const Program& prog, const Material& m);
    void SetFrameUniforms(const Program& prog, const ViewState& v);
    /// What the draws of one pass share: the view, its program variant, the fog-free depth and the
    /// program in use.
    struct ViewDraws {
        const ViewState& view;
        int variant;
        float fogFreeWithin;
        const Program* last = nullptr;
    };
    void DrawItemOf(ViewDraws& d, const DrawItem& it);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    int maxTargetSize_ = 4096;
    int samples_ = 0;
    uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaWidth_ = 0, msaaHeight_ = 0;
    bool fullscreen_ = false;
    /// Whether the swap waits for the display (vertical sync): then Present swaps at once.
    bool swapWaitsForDisplay_ = true;
    /// A finished frame in the back buffer, not swapped yet (see Present).
    bool frameWaiting_ = false;
    /// The screen's depth clear a view with nothing to draw asked for, within this rectangle, put
    /// off until a draw needs it (see DrawView).
    bool depthClearPutOff_ = false;
    Rect putOffDepthClear_;
    uint32_t owner_ = 0;
    std::vector<std::unique_ptr<Program>> programs_;
    std::vector<PassPrograms> passes_;
    std::vector<uint32_t> vertexShaders_;  ///< by variant, compiled on first use
    uint32_t whiteTexture_ = 0;
    uint32_t quadVao_ = 0, quadVbo_ = 0;
    std::vector<float> scratch_;
    std::vector<uint32_t> indexScratch_;
};

}  // namespace cs
