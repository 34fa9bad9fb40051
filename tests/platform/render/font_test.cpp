/*
 * Compares the font's atlas with what SDL_ttf renders from the same file at the same size. The
 * glyph boxes are checked while the atlas is still undrawn, the coverage after that. The order
 * matters, because the first pixel read ends the pending state that the early check relies on.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/render/Font.h"

namespace cs::test {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Coverage alpha summed over a glyph's box of the atlas.
int CoverageIn(const Texture2D& atlas, const Glyph& g) {
    // Adding 0.5 before the cast rounds to the nearest pixel: a product of 63.9999 gives 64, where
    // a bare cast would give 63 and shift the box.
    const int x0 = static_cast<int>(g.uv.x * static_cast<float>(atlas.width()) + 0.5f);
    const int y0 = static_cast<int>(g.uv.y * static_cast<float>(atlas.height()) + 0.5f);
    int sum = 0;
    for (int y = y0; y < y0 + static_cast<int>(g.height); ++y)
        for (int x = x0; x < x0 + static_cast<int>(g.width); ++x) sum += atlas.GetPixel32(x, y).a;
    return sum;
}

TEST(Fonts, GlyphBoxesAreTheRenderedBitmapsSizesAndTheAtlasIsDrawnOnFirstRead) {
    std::string error;
    auto font = Font::Load(kDejaVu, 32, error);
    // A font that cannot be loaded skips the test with the reason instead of failing it.
    if (!font) GTEST_SKIP() << error;
    ASSERT_TRUE(font->texture()->pixelsPending()) << "laid out without drawing a glyph";

    TTF_Font* ttf = TTF_OpenFont(kDejaVu, 32);
    ASSERT_NE(ttf, nullptr);
    for (char c : std::string("AgMj ?.W|")) {
        SDL_Surface* s = TTF_RenderGlyph_Blended(ttf, static_cast<Uint16>(c), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(s, nullptr) << c;
        const Glyph& g = font->GetGlyph(c);
        EXPECT_EQ(g.width, static_cast<float>(s->w)) << c;
        EXPECT_EQ(g.height, static_cast<float>(s->h)) << c;
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(ttf);

    const Texture2D& atlas = *font->texture();
    // The bound equals a hundred fully covered pixels, so a few faint edge pixels do not pass for
    // a drawn letter.
    EXPECT_GT(CoverageIn(atlas, font->GetGlyph('M')), 255 * 100) << "drawn when read";
    EXPECT_FALSE(atlas.pixelsPending());
    EXPECT_EQ(CoverageIn(atlas, font->GetGlyph(' ')), 0);
    EXPECT_EQ(atlas.GetPixel32(atlas.width() - 1, 0).a, 0) << "outside every glyph";
}

}  // namespace
}  // namespace cs::test
