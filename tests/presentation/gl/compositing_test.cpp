// Pixel tests of the presentation helpers with the OpenGL backend (under Xvfb; they skip where no
// display opens).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "presentation/CombineTexturesCamera.h"
#include "support/TestWorld.h"

namespace cs {

/// Keeps the last composed picture.
class PictureSink : public Behaviour {
    CS_COMPONENT(PictureSink, Behaviour)
public:
    std::shared_ptr<Texture2D> picture;
    // Takes only the Second part of the result and shares its ownership, so the picture stays
    // readable after the message has been handled.
    void CombinedTexture(const CombineTexturesCamera::Result& result) { picture = result.Second; }
    static void Messages(MessageMap<PictureSink>& m) { m.On<&PictureSink::CombinedTexture>("CombinedTexture"); }
};
CS_REGISTER_COMPONENT(PictureSink)

namespace test {
namespace {

// An 8 x 8 texture split down the middle: columns 0 to 3 take the left colour, columns 4 to 7 the
// right one.
std::shared_ptr<Texture2D> Filled(Color left, Color right) {
    auto t = std::make_shared<Texture2D>(8, 8);
    // Point sampling keeps the border between the halves sharp when the small texture is stretched
    // over the larger picture.
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel(x, y, x < 4 ? left : right);
    t->Apply();
    return t;
}

TEST(GlCompositing, TexturesAreLaidBottomFirstAndBlendedByTheirAlpha) {
    TestWorld world;
    WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));

    GameObject* composerObject = GameObject::Create("Composer");
    composerObject->AddComponent<Camera>();
    CombineTexturesCamera* composer = composerObject->AddComponent<CombineTexturesCamera>();
    PictureSink* sink = GameObject::Create("Sink")->AddComponent<PictureSink>();
    world.Step();

    // Bottom: opaque red. Top: half-transparent blue on the left, fully transparent on the right.
    composer->CombineTextures({Filled(Color::red(), Color::red()), Filled({0, 0, 1, 0.5f}, {0, 0, 1, 0})},
                              sink->gameObject(), nullptr);
    // No frame is stepped after the call, so the message has to reach the sink before
    // CombineTextures returns.
    ASSERT_NE(sink->picture, nullptr);
    const Color32 left = sink->picture->GetPixel32(100, 256);
    const Color32 right = sink->picture->GetPixel32(400, 256);
    // Half-transparent blue over red gives r = 255 x (1 - 0.5) = 127.5 and b = 255 x 0.5 = 127.5.
    // Laid the other way round, the opaque red would hide the blue and b would be 0.
    EXPECT_NEAR(left.r, 128, 3);
    EXPECT_NEAR(left.b, 128, 3);
    // A top alpha of 0 must leave the red below exactly as it was, so no tolerance is given.
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(right.b, 0);
    EXPECT_EQ(right.g, 0);
}

}  // namespace
}  // namespace test
}  // namespace cs
