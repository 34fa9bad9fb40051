/*
 * Checks when the full-screen effects switch themselves off, which material and pass they draw
 * with, and what they do without a usable shader. No pixels are looked at: a test renders one
 * camera of the loaded scene, and the null backend's record of the last blit shows what the effect
 * asked for. The effects sit on separate camera objects, so drawing one leaves the others out of
 * the record. The device's abilities are static flags shared by the whole process, so a test that
 * lowers them has to raise them again before the next one runs.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "presentation/DesaturateEffect.h"
#include "presentation/OutlineEffect.h"
#include "presentation/VignetteEffect.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// Sets what the device supports for one test and puts it back.
struct DeviceSupport {
    DeviceSupport(bool effects, bool textures, bool depth) { Set(effects, textures, depth); }
    // Raises all three flags instead of restoring saved values, so two of these can't be nested:
    // the inner one's end would also undo the outer one's settings.
    ~DeviceSupport() { Set(true, true, true); }
    static void Set(bool effects, bool textures, bool depth) {
        SystemInfo::supportsImageEffects = effects;
        SystemInfo::supportsRenderTextures = textures;
        SystemInfo::supportsDepthTextures = depth;
    }
};

class ImageEffects : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine().GetModule<RenderModule>();
        ASSERT_TRUE(world.Load("ImageEffects"));
    }
    // Neither lookup is checked for null, so the object name and the effect type must match the
    // loaded scene.
    template <class T>
    T* Effect(const char* object) { return world.Find(object)->GetComponent<T>(); }
    /// Draws only this camera's picture; the null backend records its last blit.
    const NullRenderer::BlitRecord& Draw(const char* object) {
        world.Find(object)->GetComponent<Camera>()->Render();
        // The cast is unchecked and holds only while the module runs on the null backend. The
        // result refers to the backend's own record, so a reference kept by a test shows the
        // newest blit after a further Draw; copy a field out to compare two draws.
        return static_cast<NullRenderer&>(RenderModule::Get().backend()).lastBlit;
    }
    TestWorld world;
};

TEST_F(ImageEffects, EnablingOnAWeakDeviceLogsWhatIsMissingAndSwitchesTheEffectOff) {
    const char* none = "Disabling image effect as this platform doesn't support any";
    const char* depth = "Disabling image effect as depth textures are not supported on this platform.";
    // Missing image effects or missing render textures each give the general line, missing depth
    // textures give the depth line. The fourth case lacks both kinds and expects both lines, so
    // the first failed check must not end the checking.
    struct Case {
        bool effects, textures, depthTextures;
        int noneLines, depthLines;
    } cases[] = {{false, true, true, 1, 0}, {true, false, true, 1, 0}, {true, true, false, 0, 1},
                 {false, true, false, 1, 1}, {true, true, true, 0, 0}};
    for (const Case& c : cases) {
        for (ImageEffectBase* e : std::initializer_list<ImageEffectBase*>{
                 Effect<DesaturateEffect>("Desaturated"), Effect<VignetteEffect>("Vignetted"), Effect<OutlineEffect>("Outlined")}) {
            // The effect is switched off while the device is still fully able, and the log is
            // cleared after that, so the counts below come from the enabling alone.
            e->SetEnabled(false);
            world.log().Clear();
            // Lives for one pass of the inner loop, so the next effect is again switched off on a
            // fully able device.
            DeviceSupport device(c.effects, c.textures, c.depthTextures);
            e->SetEnabled(true);
            EXPECT_EQ(world.log().Count(none), c.noneLines) << e->Type().name;
            EXPECT_EQ(world.log().Count(depth), c.depthLines) << e->Type().name;
            // The effect may stay on only if neither line is expected: 0 + 0 == 0 in the last
            // case, a sum of 1 or 2 in the others.
            EXPECT_EQ(e->enabled(), c.noneLines + c.depthLines == 0) << e->Type().name;
        }
    }
}

TEST_F(ImageEffects, EachEffectDrawsThroughItsOwnMaterialMadeOnceAndRemadeAfterAReenable) {
    DesaturateEffect* grey = Effect<DesaturateEffect>("Desaturated");
    // Enabling alone makes no material; the first draw does.
    EXPECT_EQ(grey->desaturateMaterial(), nullptr);
    const NullRenderer::BlitRecord& blit = Draw("Desaturated");
    Material* made = grey->desaturateMaterial();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(blit.material, made);
    EXPECT_EQ(made->shader()->name, "Hidden/Desaturate");
    EXPECT_EQ(made->hideFlags, HideFlags::DontSave);
    EXPECT_EQ(made->GetFloat("_Saturation"), 0.25f);
    Draw("Desaturated");
    EXPECT_EQ(grey->desaturateMaterial(), made);  // reused

    grey->SetEnabled(false);
    EXPECT_EQ(grey->desaturateMaterial(), nullptr);
    grey->SetEnabled(true);
    Draw("Desaturated");
    // Only checked for being there. The old material is gone and a new one may get the same
    // address, so comparing it with the first pointer would prove nothing.
    EXPECT_NE(grey->desaturateMaterial(), nullptr);
    // Swapped while the effect stays enabled, so the draw itself has to notice that its material
    // belongs to another shader.
    grey->desaturateShader = Shader::Find("Hidden/BlitCopy");  // a new shader makes a new material
    Draw("Desaturated");
    EXPECT_EQ(grey->desaturateMaterial()->shader()->name, "Hidden/BlitCopy");

    VignetteEffect* edges = Effect<VignetteEffect>("Vignetted");
    const Material* drawnWith = Draw("Vignetted").material;
    EXPECT_EQ(drawnWith, edges->vignetteMaterial());
    EXPECT_EQ(edges->vignetteMaterial()->GetFloat("_EdgeDarkness"), 0.5f);
}

TEST_F(ImageEffects, OutlineReadsTheCamerasDepthNormalsWithThePassOfItsMode) {
    OutlineEffect* outline = Effect<OutlineEffect>("Outlined");
    Camera* cam = outline->GetComponent<Camera>();
    // Both bits are expected: asking for the depth-normals texture must not cost the camera its
    // plain depth texture.
    EXPECT_EQ(cam->depthTextureMode, DepthTextureDepth | DepthTextureDepthNormals);  // the flag is added

    const NullRenderer::BlitRecord& blit = Draw("Outlined");
    Material* m = outline->edgeDetectMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(blit.pass, 1);  // Thick
    EXPECT_EQ(blit.source->filterMode, FilterMode::Point);
    ASSERT_NE(cam->depthNormalsTexture(), nullptr);
    EXPECT_EQ(m->GetTexture("_CameraDepthNormalsTex"), cam->depthNormalsTexture());
    EXPECT_NE(m->GetTexture("_CameraDepthNormalsTex").get(), blit.source);  // not the colour picture
    Vector4 s = m->GetVector("sensitivity");
    EXPECT_EQ(s, Vector4(2, 3, 1, 3));
    EXPECT_EQ(m->GetFloat("_BgFade"), 0.5f);
    EXPECT_EQ(m->GetVector("_BgColor"), Vector4(1, 128.0f / 255.0f, 0, 1));

    outline->mode = EdgeDetectMode::Thin;
    // The mode is read at each draw, so the change from pass 1 to pass 0 needs no disabling and
    // enabling.
    EXPECT_EQ(Draw("Outlined").pass, 0);
}

TEST_F(ImageEffects, WithoutAUsableShaderTheEffectWarnsEachFrameAndPassesThePictureOn) {
    DesaturateEffect* grey = Effect<DesaturateEffect>("Desaturated");
    grey->desaturateShader = nullptr;
    const NullRenderer::BlitRecord& blit = Draw("Desaturated");
    EXPECT_EQ(grey->desaturateMaterial(), nullptr);
    // The effect still blits, with the plain copy shader, so the camera's picture reaches its
    // target unchanged.
    EXPECT_EQ(blit.material->shader()->name, "Hidden/BlitCopy");
    EXPECT_EQ(world.log().Count("PostEffects: missing shader for "), 1);

    // A shader that exists but can't run takes a different path from the null one above and logs a
    // different line.
    Shader unsupported;
    unsupported.name = "Old/Effect";
    unsupported.isSupported = false;
    grey->desaturateShader = &unsupported;
    Draw("Desaturated");
    Draw("Desaturated");
    // Two draws give two lines: the failure is not remembered, and the shader is checked anew each
    // frame.
    EXPECT_EQ(world.log().Count("The shader Old/Effect is not supported"), 2);
    grey->ReportAutoDisable();
    EXPECT_EQ(world.log().Count("The image effect Desaturated (DesaturateEffect) has been disabled as it's not supported on "
                                "the current platform."),
              1);
}

}  // namespace
}  // namespace cs::test
