/*
 * Turns TrueType files into bitmap fonts in two stages. Load measures the printable ASCII
 * characters and gives each a box in a square atlas, filling rows from the top; no pixel is drawn
 * then. The texture gets a callback holding the path, the size and the boxes, and DrawGlyphs runs
 * from it later, opening the file again to paint white glyphs with coverage in alpha. Default
 * keeps one font for the process and falls back to Blank, whose characters are plain blocks. A
 * static initialiser at the end registers LoadAsset with the asset loaders.
 */
#include "platform/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/core/Log.h"

namespace cs {

namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasSize = 512;
constexpr int kPadding = 2;

bool EnsureTtf() {
    // The static keeps the first result, so a failed start is not tried again and later calls just
    // return false.
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

/// Where a character's bitmap goes in the atlas: its top left, in atlas pixels from the top.
struct Placement {
    char c;
    int x, yTop, w, h;
};

/// Copies an ARGB8888 glyph surface into its box of the atlas as white with coverage alpha (atlas
/// row 0 at the bottom).
void CopyGlyph(SDL_Surface* s, std::vector<Color32>& atlas, const Placement& at) {
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // The loops stop at the smaller of surface and box, so a surface larger than measured cannot
    // spill into the neighbouring glyph.
    for (int y = 0; y < std::min(s->h, at.h); ++y)
        for (int x = 0; x < std::min(s->w, at.w); ++x) {
            uint32_t v = *reinterpret_cast<const uint32_t*>(px + y * s->pitch + x * 4);
            uint8_t a = static_cast<uint8_t>((v >> 24) & 0xff);
            // Flips the rows: with yTop 2, the glyph's first row lands on atlas row 512 - 1 - 2 =
            // 509.
            int ax = at.x + x, ay = kAtlasSize - 1 - (at.yTop + y);
            atlas[static_cast<size_t>(ay * kAtlasSize + ax)] = {255, 255, 255, a};
        }
    SDL_UnlockSurface(s);
}

/// Rasterises the placed characters into the atlas.
void DrawGlyphs(const std::string& path, int pixelSize, const std::vector<Placement>& placed,
                std::vector<Color32>& atlas) {
    // Runs before the font is opened, so a failure leaves a fully transparent atlas. The colour is
    // white even where alpha is 0, so filtering at glyph edges brings in no dark fringe.
    for (auto& p : atlas) p = {255, 255, 255, 0};
    TTF_Font* ttf = EnsureTtf() ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
    if (!ttf) {
        Log::Error(path + ": cannot open the font (" + TTF_GetError() + ")");
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    for (const Placement& at : placed) {
        SDL_Surface* raw = TTF_RenderGlyph_Blended(ttf, static_cast<Uint16>(at.c), white);
        // A character that does not render is skipped and its box stays transparent.
        if (!raw) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) continue;
        CopyGlyph(s, atlas, at);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(ttf);
}
}  // namespace

const Glyph& Font::GetGlyph(char c) const {
    // Without the cast a signed char above 127 would become a huge index; with it the value is 128
    // to 255, fails the size test and gives '?'.
    auto i = static_cast<unsigned char>(c);
    if (i < glyphs_.size() && glyphs_[i].present) return glyphs_[i];
    return glyphs_['?'];
}

void Font::MakeMaterial() {
    material_ = std::make_shared<Material>(Shader::Find("GUI/Text Shader"));
    material_->name = "Font Material";
    material_->SetMainTexture(texture_);
}

std::shared_ptr<Font> Font::Blank(int pixelSize) {
    auto f = std::make_shared<Font>();
    f->name = "Blank";
    f->pixelSize = pixelSize;
    f->ascent = pixelSize * 0.8f;
    f->descent = -pixelSize * 0.2f;
    f->lineHeight = static_cast<float>(pixelSize);
    f->texture_ = std::make_shared<Texture2D>(1, 1);
    // Each slot shows the whole one-pixel texture. At 32 px a block is 16 wide and 22.4 high, with
    // an advance of 19.2.
    for (auto& g : f->glyphs_) {
        g.present = true;
        g.advance = pixelSize * 0.6f;
        g.width = pixelSize * 0.5f;
        g.height = pixelSize * 0.7f;
        g.uv = Rect(0, 0, 1, 1);
    }
    f->MakeMaterial();
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize, std::string& error) {
    if (!EnsureTtf()) {
        error = std::string("cannot start the font rasteriser: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (!ttf) {
        error = path + ": cannot open the font (" + TTF_GetError() + ")";
        return nullptr;
    }
    auto f = std::make_shared<Font>();
    // Keeps the extension: "fonts/Sans.ttf" gives "Sans.ttf", and a path without a slash is used
    // whole.
    size_t slash = path.find_last_of('/');
    f->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    f->pixelSize = pixelSize;
    f->ascent = static_cast<float>(TTF_FontAscent(ttf));
    f->descent = static_cast<float>(TTF_FontDescent(ttf));
    f->lineHeight = static_cast<float>(TTF_FontLineSkip(ttf));
    std::vector<Placement> placed;
    int penX = kPadding, penY = kPadding, rowH = 0;
    for (int c = 32; c < 127; ++c) {
        Glyph& g = f->glyphs_[static_cast<size_t>(c)];
        int minx, maxx, miny, maxy, adv;
        // A character without metrics stays absent, so GetGlyph answers with '?' for it.
        if (TTF_GlyphMetrics(ttf, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
        // Set before the box is found: a character that gets no box still moves the pen by its
        // advance.
        g.present = true;
        g.advance = static_cast<float>(adv);
        // The size a rendered glyph's surface has: the layout needs no bitmap, so the atlas is
        // drawn only when its pixels are first read (never in a headless run).
        const char text[2] = {static_cast<char>(c), '\0'};
        int w = 0, h = 0;
        if (TTF_SizeUTF8(ttf, text, &w, &h) != 0 || w <= 0 || h <= 0) continue;
        // Starts a new row when the box and its padding would cross the right edge: 491 + 20 + 2 =
        // 513 is over 512, so the pen returns to 2 and drops by the tallest box of the row.
        if (penX + w + kPadding > kAtlasSize) {
            penX = kPadding;
            penY += rowH + kPadding;
            rowH = 0;
        }
        if (penY + h + kPadding <= kAtlasSize) {
            placed.push_back({static_cast<char>(c), penX, penY, w, h});
            // The rendered surface spans the font's full height: top at the ascent.
            g.minX = 0;
            // With ascent 30 and height 38 the bottom lies at -8, below the baseline.
            g.minY = f->ascent - static_cast<float>(h);
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            // Counts v from the bottom, matching the flip in CopyGlyph: penY 2 and h 38 start at
            // row 472 and end at row 509.
            g.uv = Rect(static_cast<float>(penX) / kAtlasSize, static_cast<float>(kAtlasSize - penY - h) / kAtlasSize,
                        static_cast<float>(w) / kAtlasSize, static_cast<float>(h) / kAtlasSize);
            penX += w + kPadding;
            rowH = std::max(rowH, h);
        }
    }
    TTF_CloseFont(ttf);
    f->texture_ = std::make_shared<Texture2D>();
    f->texture_->name = f->name + " atlas";
    // The callback owns copies of all it needs because it runs after Load has returned; the file
    // must still be readable then.
    f->texture_->SetPixelSource(kAtlasSize, kAtlasSize,
                                [path, pixelSize, placed = std::move(placed)](std::vector<Color32>& atlas) {
                                    DrawGlyphs(path, pixelSize, placed, atlas);
                                });
    f->MakeMaterial();
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Load(kDefaultFontPath, 32, error);
        if (!f) {
            Log::Warning("Default font missing, text is drawn as blocks: " + error);
            f = Blank(32);
        }
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::LoadAsset(const std::string& path, std::string& error) { return Load(path, 32, error); }

namespace {
// The constant exists for its side effect: the comma expression registers the loader during static
// initialisation and then yields true.
[[maybe_unused]] const bool fontLoader = (Assets::RegisterLoader<Font>(&Font::LoadAsset), true);
}

}  // namespace cs
