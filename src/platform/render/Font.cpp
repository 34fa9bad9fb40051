#include "platform/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include "platform/content/Assets.h"
#include "platform/core/Log.h"

namespace cs {

namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasSize = 512;
constexpr int kPadding = 2;

bool EnsureTtf() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

/// Copies an ARGB8888 glyph surface into the atlas as white with coverage alpha (atlas row 0 at the bottom).
void CopyGlyph(SDL_Surface* s, Texture2D& atlas, int x0, int y0Top) {
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t v = *reinterpret_cast<const uint32_t*>(px + y * s->pitch + x * 4);
            uint8_t a = static_cast<uint8_t>((v >> 24) & 0xff);
            int ax = x0 + x, ay = kAtlasSize - 1 - (y0Top + y);
            atlas.MutablePixels()[static_cast<size_t>(ay * kAtlasSize + ax)] = {255, 255, 255, a};
        }
    SDL_UnlockSurface(s);
}
}  // namespace

const Glyph& Font::GetGlyph(char c) const {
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
    size_t slash = path.find_last_of('/');
    f->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    f->pixelSize = pixelSize;
    f->ascent = static_cast<float>(TTF_FontAscent(ttf));
    f->descent = static_cast<float>(TTF_FontDescent(ttf));
    f->lineHeight = static_cast<float>(TTF_FontLineSkip(ttf));
    f->texture_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
    for (auto& p : f->texture_->MutablePixels()) p = {255, 255, 255, 0};
    f->texture_->name = f->name + " atlas";
    int penX = kPadding, penY = kPadding, rowH = 0;
    SDL_Color white{255, 255, 255, 255};
    for (int c = 32; c < 127; ++c) {
        Glyph& g = f->glyphs_[static_cast<size_t>(c)];
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics(ttf, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
        g.present = true;
        g.advance = static_cast<float>(adv);
        SDL_Surface* raw = TTF_RenderGlyph_Blended(ttf, static_cast<Uint16>(c), white);
        if (!raw) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) continue;
        if (penX + s->w + kPadding > kAtlasSize) {
            penX = kPadding;
            penY += rowH + kPadding;
            rowH = 0;
        }
        if (penY + s->h + kPadding <= kAtlasSize) {
            CopyGlyph(s, *f->texture_, penX, penY);
            // The rendered surface spans the font's full height: top at the ascent.
            g.minX = 0;
            g.minY = f->ascent - static_cast<float>(s->h);
            g.width = static_cast<float>(s->w);
            g.height = static_cast<float>(s->h);
            g.uv = Rect(static_cast<float>(penX) / kAtlasSize,
                        static_cast<float>(kAtlasSize - penY - s->h) / kAtlasSize,
                        static_cast<float>(s->w) / kAtlasSize, static_cast<float>(s->h) / kAtlasSize);
            penX += s->w + kPadding;
            rowH = std::max(rowH, s->h);
        }
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(ttf);
    f->texture_->Apply();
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
[[maybe_unused]] const bool fontLoader = (Assets::RegisterLoader<Font>(&Font::LoadAsset), true);
}

}  // namespace cs
