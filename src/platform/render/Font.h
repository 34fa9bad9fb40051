#pragma once
// Bitmap fonts: SDL2_ttf rasterises a TrueType face once into an atlas of the printable ASCII
// characters and their metrics.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace cs {

/// Where one character sits in the atlas and how it is placed on the line (font pixels, y up).
struct Glyph {
    bool present = false;
    Rect uv;          ///< in 0..1 of the atlas
    float minX = 0;   ///< left of the bitmap from the pen
    float minY = 0;   ///< bottom of the bitmap from the baseline
    float width = 0;
    float height = 0;
    float advance = 0;
};

class Font {
public:
    /// The atlas of a TrueType file at pixelSize; null with error on failure.
    static std::shared_ptr<Font> Load(const std::string& ttfPath, int pixelSize, std::string& error);
    /// DejaVu Sans at 32 px, made once per process (a blank fallback when the file is missing).
    static std::shared_ptr<Font> Default();
    /// Loader for content: a .ttf path (32 px).
    static std::shared_ptr<Font> LoadAsset(const std::string& path, std::string& error);

    std::string name;
    int pixelSize = 32;
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    const Glyph& GetGlyph(char c) const;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    /// The material text meshes of this font share ("GUI/Text Shader" with the atlas).
    const std::shared_ptr<Material>& material() const { return material_; }

private:
    std::array<Glyph, 128> glyphs_{};
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    static std::shared_ptr<Font> Blank(int pixelSize);
    void MakeMaterial();
};

}  // namespace cs
