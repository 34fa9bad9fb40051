#pragma once
// Textures: images from PNG or pixels, and render targets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"
#include "platform/render/GpuHandle.h"

namespace cs {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class HideFlags { None = 0, DontSave = 52, HideAndDontSave = 61 };

/// Base of every image the renderer samples.
class Texture {
public:
    virtual ~Texture();
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    HideFlags hideFlags = HideFlags::None;
    int width() const { return width_; }
    int height() const { return height_; }
    virtual bool isRenderTexture() const { return false; }

    GpuHandle gpu;  ///< backend texture (a), frame buffer (b), depth buffer (c)
protected:
    int width_ = 0;
    int height_ = 0;
};

/// An RGBA8 image kept on the CPU (row 0 at the bottom) and uploaded when changed. Its pixels may
/// be made on their first read (an image file loaded while nothing draws, a font's atlas).
class Texture2D : public Texture {
public:
    /// Widest and tallest image file that loads, in pixels.
    static constexpr int kMaxSize = 8192;

    Texture2D() = default;
    Texture2D(int w, int h);
    /// Reads a PNG (or any image stb reads); null with error filled on failure. Decoded at once
    /// when the current backend draws, else on first use of the pixels.
    static std::shared_ptr<Texture2D> LoadImage(const std::string& path, std::string& error);

    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, const Color& c);
    void SetPixels32(const std::vector<Color32>& pixels);
    const std::vector<Color32>& pixels() const {
        Decode();
        return pixels_;
    }
    std::vector<Color32>& MutablePixels() {
        Decode();
        return pixels_;
    }
    /// Sets the size now and the pixels from fill (given them white) when they are first read.
    void SetPixelSource(int w, int h, std::function<void(std::vector<Color32>& pixels)> fill);
    /// Whether the pixels are still to be made by their source.
    bool pixelsPending() const { return static_cast<bool>(fill_); }
    void Resize(int w, int h);
    /// Copies a rectangle of the active render texture (or the screen) into this image at (x, y).
    void ReadPixels(const Rect& source, int x, int y);
    /// Marks the pixels for upload.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    void Decode() const {
        if (fill_) MakePixels();
    }
    void MakePixels() const;

    mutable std::vector<Color32> pixels_;
    mutable std::function<void(std::vector<Color32>&)> fill_;  ///< the pixels' source until first read
    uint64_t version_ = 1;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, Default = 7 };

/// An off-screen render target with an optional depth buffer.
class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h, int depthBits = 16, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    bool isRenderTexture() const override { return true; }
    int depth = 16;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    bool isPowerOfTwo = false;
    bool Create() { created_ = true; return true; }
    bool IsCreated() const { return created_; }
    void Release();

    struct PerWorld {
        RenderTexture* active = nullptr;
    };
    /// The target Texture2D::ReadPixels reads and Graphics::Blit draws into by default (null: screen).
    static constexpr WorldField<&PerWorld::active> active{};
    /// A pooled target of that size, returned with ReleaseTemporary.
    static RenderTexture* GetTemporary(int w, int h, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture* rt);
    /// Frees the current world's unused pooled targets.
    static void ClearTemporaryPool();

private:
    bool created_ = false;
};

/// Frees backend resources of textures and meshes; set by the running backend.
struct GpuRelease {
    static inline void (*texture)(GpuHandle&) = nullptr;
    static inline void (*mesh)(GpuHandle&) = nullptr;
};

}  // namespace cs
