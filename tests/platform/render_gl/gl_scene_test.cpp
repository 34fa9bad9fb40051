// Pixel tests of the OpenGL backend (run under Xvfb with Mesa's software renderer; they skip
// where no display opens).
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "app/Runner.h"
#include "support/QuitWhenDone.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs {

/// Washes the camera picture to grey through the desaturate shader.
class GreyEffect : public Behaviour {
    CS_COMPONENT(GreyEffect, Behaviour)
public:
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        material.SetFloat("_Saturation", 0.0f);
        Graphics::Blit(source, destination, &material, 0);
    }
    Material material{Shader::Find("Hidden/Desaturate")};
};
CS_REGISTER_COMPONENT(GreyEffect)

namespace test {

CS_REGISTER_COMPONENT(QuitWhenDone)

namespace {

std::string OutputPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("courtside-" + name + ".png")).string();
}

class GlScene : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.vsync = false;
        std::string error;
        auto gl = GlRenderer::Create(o, error);
        if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
        ASSERT_NE(gl, nullptr) << error;
        window = gl->window();
        world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));
    }
    /// Renders one frame to a PNG and loads it back (row 0 at the bottom, like screen points).
    std::shared_ptr<Texture2D> Shoot(const std::string& name) {
        std::string path = OutputPath(name);
        std::remove(path.c_str());
        RenderModule::Get().RequestScreenshot(path);
        world.Step();
        EXPECT_TRUE(RenderModule::Get().FinishScreenshots());
        std::string error;
        auto img = Texture2D::LoadImage(path, error);
        EXPECT_NE(img, nullptr) << error;
        return img;
    }
    static Color32 At(const Texture2D& img, const Vector3& screen) {
        return img.GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static void ExpectColor(Color32 got, Color32 want, int tol, const char* what) {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }
    Camera* MainCam() { return world.Find("Main Camera")->GetComponent<Camera>(); }
    /// An orthographic camera one unit in front of the origin, drawing into a square target.
    Camera* TargetCamera(float size, Color background, int texels) {
        GameObject* camObj = world.engine().CreateObject("Cam");
        camObj->transform()->SetPosition({0, 0, -1});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = size;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        cam->targetTexture = std::make_shared<RenderTexture>(texels, texels, 16);
        return cam;
    }
    TestWorld world;
    SDL_Window* window = nullptr;
};

TEST_F(GlScene, EveryShaderPassCompilesAndLinksInEveryVariant) {
    std::string error;
    EXPECT_TRUE(static_cast<GlRenderer&>(RenderModule::Get().backend()).BuildAllPrograms(error)) << error;
}

TEST_F(GlScene, FixtureSceneShowsShadingBlendTextFogAndCullingInPixels) {
    ASSERT_TRUE(world.Load("RenderShowcase"));
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.8f, 0.3f, 0.1f, 1);
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 60;
    auto img = Shoot("showcase");
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->width(), 640);
    Camera* cam = MainCam();

    // The sun shines from the upper left: the sphere's left side is lit, its right side only ambient.
    Color32 lit = At(*img, cam->WorldToScreenPoint({-0.4f, 1, -0.29f}));
    Color32 dark = At(*img, cam->WorldToScreenPoint({0.4f, 1, -0.29f}));
    EXPECT_GT(lit.r, 190);
    EXPECT_NEAR(dark.r, 51, 12);
    EXPECT_LT(lit.g + dark.g, 20);

    // Half-transparent blue over the background colour (0.1, 0.1, 0.3).
    ExpectColor(At(*img, cam->WorldToScreenPoint({-2, 2.2f, -2})), {13, 13, 166, 255}, 8, "blend");

    // The label: white glyph pixels with background between them.
    Bounds label = world.Find("Label")->GetComponent<TextMesh>()->bounds();
    Vector3 lo = cam->WorldToScreenPoint(label.min()), hi = cam->WorldToScreenPoint(label.max());
    int white = 0, background = 0;
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
            Color32 c = img->GetPixel32(x, y);
            white += c.r > 200 && c.g > 200 && c.b > 200;
            background += c.r < 40 && c.b > 60 && c.b < 90;
        }
    EXPECT_GT(white, 40);
    EXPECT_GT(background, 40);

    // Far floor takes the fog colour; near floor keeps its lit grey.
    ExpectColor(At(*img, cam->WorldToScreenPoint({20, 0, 150})), {204, 77, 26, 255}, 4, "fog");
    Color32 nearFloor = At(*img, cam->WorldToScreenPoint({0, 0, -3}));
    EXPECT_NEAR(nearFloor.r, nearFloor.b, 3);
    EXPECT_NEAR(nearFloor.r, 139, 10);

    // Layer 8 is hidden from the main camera and shown by the corner camera (yellow background).
    Color32 hidden = At(*img, cam->WorldToScreenPoint({0.8f, 1, -3.3f}));
    EXPECT_LT(hidden.g, 150) << "culled from the main view";
    Camera* corner = world.Find("Corner Camera")->GetComponent<Camera>();
    ExpectColor(At(*img, corner->WorldToScreenPoint({0.8f, 1, -3.3f})), {0, 255, 0, 255}, 4, "corner cube");
    ExpectColor(At(*img, {corner->pixelRect().x + 4, corner->pixelRect().yMax() - 4, 0}), {255, 255, 0, 255}, 4,
                "corner background");
}

TEST_F(GlScene, CheapLevelsLightPerVertexYetFlatFacesSpheresAndFogKeepTheirShading) {
    ASSERT_TRUE(world.Load("RenderShowcase"));
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.8f, 0.3f, 0.1f, 1);
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 60;
    Camera* cam = MainCam();
    for (int level : {0, 5}) {
        QualitySettings::SetQualityLevel(level);
        ASSERT_EQ(QualitySettings::levels()[static_cast<size_t>(level)].vertexLighting, level == 0);
        auto img = Shoot("levels" + std::to_string(level));
        ASSERT_NE(img, nullptr);
        EXPECT_GT(At(*img, cam->WorldToScreenPoint({-0.4f, 1, -0.29f})).r, 180) << "sphere's lit side, level " << level;
        EXPECT_NEAR(At(*img, cam->WorldToScreenPoint({0.4f, 1, -0.29f})).r, 51, 14) << "its shaded side, level " << level;
        ExpectColor(At(*img, cam->WorldToScreenPoint({20, 0, 150})), {204, 77, 26, 255}, 4, "fog");
        Color32 nearFloor = At(*img, cam->WorldToScreenPoint({0, 0, -3}));
        EXPECT_NEAR(nearFloor.r, 139, 10) << "level " << level;
    }
}

TEST_F(GlScene, CameraRendersIntoATextureThatReadsBack) {
    GameObject* camObj = world.engine().CreateObject("Cam");
    camObj->transform()->SetPosition({0, 0, -2});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto rt = std::make_shared<RenderTexture>(64, 64, 16);
    cam->targetTexture = rt;
    GameObject* quad = world.engine().CreateObject("Quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    mat->SetColor(Color(0, 0.5f, 1, 1));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    world.Step();
    Texture2D read(64, 64);
    RenderTexture::active = rt.get();
    read.ReadPixels(Rect(0, 0, 64, 64), 0, 0);
    RenderTexture::active = nullptr;
    ExpectColor(read.GetPixel32(32, 32), {0, 128, 255, 255}, 2, "quad");
    ExpectColor(read.GetPixel32(1, 1), {0, 0, 0, 255}, 2, "clear colour");
}

// A camera that clears only the depth and draws nothing (an overlay with nothing to show) must still
// leave the depth cleared for a later camera that does not clear: here over the left half of the
// screen only, so a far quad drawn last shows there and stays behind the near one elsewhere. Two
// frames: the clear put off in the first is not lost or carried wrongly into the second.
TEST_F(GlScene, ADepthClearOfACameraThatDrawsNothingHoldsForTheCamerasAfterIt) {
    auto quadAt = [&](const char* name, float z, Color color, int layer) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition({0, 0, z});
        go->transform()->SetLocalScale({8, 8, 1});
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        mat->SetColor(color);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    };
    quadAt("Near", 0, Color(1, 0, 0, 1), 1);
    quadAt("Far", 1, Color(0, 1, 0, 1), 2);
    auto cameraOf = [&](const char* name, float depth, CameraClearFlags clear, int mask) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition({0, 0, -2});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 2;
        cam->depth = depth;
        cam->clearFlags = clear;
        cam->backgroundColor = Color::black();
        cam->cullingMask = mask;
        return cam;
    };
    cameraOf("Scene", 0, CameraClearFlags::SolidColor, 1 << 1);
    cameraOf("Empty Overlay", 1, CameraClearFlags::Depth, 0)->rect = Rect(0, 0, 0.5f, 1);
    cameraOf("Last", 2, CameraClearFlags::Nothing, 1 << 2);
    for (int frame = 0; frame < 2; ++frame) {
        auto img = Shoot("overlay-depth-clear");
        ASSERT_NE(img, nullptr);
        const int w = img->width(), h = img->height();
        ExpectColor(img->GetPixel32(w / 4, h / 2), {0, 255, 0, 255}, 2, "left half: the depth was cleared");
        ExpectColor(img->GetPixel32(w * 3 / 4, h / 2), {255, 0, 0, 255}, 2, "right half: the near quad holds");
    }
}

// Without vertical sync a frame stays in the back buffer until the next frame first draws to the
// screen: the window shows each frame, one frame later. Read from the window itself, on the X server.
TEST_F(GlScene, WithoutVerticalSyncEachFrameReachesTheWindowWhenTheNextOneDraws) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    auto shown = [&] {
        XSync(info.info.x11.display, False);
        XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, 10, 10, 1, 1, AllPlanes, ZPixmap);
        if (!img) return Color32{0, 0, 0, 0};
        const unsigned long p = XGetPixel(img, 0, 0);
        auto channel = [p](unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) mask >>= 1, ++shift;
            return static_cast<uint8_t>((p >> shift) & mask);
        };
        const Color32 c{channel(img->red_mask), channel(img->green_mask), channel(img->blue_mask), 255};
        XDestroyImage(img);
        return c;
    };
    auto* cam = world.engine().CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    const Color frames[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    const Color32 before[] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    for (int f = 0; f < 3; ++f) {
        cam->backgroundColor = frames[f];
        world.Step();
        if (f > 0) ExpectColor(shown(), before[f - 1], 2, "the frame before");
    }
}

TEST_F(GlScene, TextureOffsetMovesTheAlphaMaskOfAFillBar) {
    Camera* cam = TargetCamera(0.5f, Color::black(), 64);
    auto mask = std::make_shared<Texture2D>(2, 1);
    mask->MutablePixels() = {{255, 255, 255, 255}, {255, 255, 255, 0}};
    mask->filterMode = FilterMode::Point;
    mask->wrapMode = TextureWrapMode::Clamp;
    mask->Apply();
    auto bar = std::make_shared<Material>(Shader::Find("Unlit/Alpha Mask"));
    bar->SetTexture("_AlphaTex", mask);
    bar->SetColor("_MainColor", Color::red());
    GameObject* quad = world.engine().CreateObject("Bar");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(bar);
    auto redAt = [&](int x) {
        world.Step();
        Texture2D img(64, 64);
        RenderTexture::active = cam->targetTexture.get();
        img.ReadPixels(Rect(0, 0, 64, 64), 0, 0);
        RenderTexture::active = nullptr;
        return img.GetPixel32(x, 32).r;
    };
    EXPECT_GT(redAt(16), 250);
    EXPECT_LT(redAt(48), 5);
    bar->SetTextureOffset("_AlphaTex", {-0.5f, 0});
    EXPECT_GT(redAt(48), 250) << "the opaque half slid right";
    EXPECT_GT(redAt(16), 250) << "clamped at the left edge";
}

TEST_F(GlScene, BlurEffectSoftensAnEdgeOfTheCameraPicture) {
    Camera* cam = TargetCamera(1.0f, Color::black(), 64);
    GameObject* quad = world.engine().CreateObject("Left half");
    quad->transform()->SetPosition({-0.5f, 0, 0});
    quad->transform()->SetLocalScale({1, 2, 1});
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    auto read = [&] {
        world.Step();
        Texture2D img(64, 64);
        RenderTexture::active = cam->targetTexture.get();
        img.ReadPixels(Rect(0, 0, 64, 64), 0, 0);
        RenderTexture::active = nullptr;
        return img.GetPixel32(32, 32).r;
    };
    uint8_t sharp = read();
    EXPECT_TRUE(sharp == 0 || sharp == 255) << "a sharp edge without the effect";
    auto* blur = cam->gameObject()->AddComponent<BlurEffect>();
    blur->downsample = 0;
    blur->blurSize = 2;
    uint8_t soft = read();
    EXPECT_GT(soft, 20);
    EXPECT_LT(soft, 235);
}

// Draws skip what changes nothing in them: a linear fog for a draw wholly nearer than its start, the
// vertex colours of a mesh whose colours are all white. A draw reaching past the start still fogs
// where it does, even with its middle nearer, and a mesh's own colours still show.
TEST_F(GlScene, DrawsLeaveOutAFogThatCannotReachThemAndColoursThatAreAllWhite) {
    GameObject* camObj = world.engine().CreateObject("Cam");
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto grey = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    grey->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    auto place = [&](const char* name, Vector3 at, Vector3 scale, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    };
    auto cube = [] { return std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube)); };
    place("Near", {-1.5f, 0.5f, 6}, {1, 1, 1}, cube(), grey);
    // A slab below the eye from 10 to 60 ahead: its middle (35) nearer than the fog's start (40).
    place("Slab", {1.5f, -2, 35}, {2, 0.2f, 50}, cube(), grey);
    auto coloured = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Quad));
    coloured->SetColors(std::vector<Color>(static_cast<size_t>(coloured->vertexCount()), Color(1, 0, 0, 1)));
    place("Coloured", {-1.5f, -1, 6}, {1, 1, 1}, coloured, std::make_shared<Material>(Shader::Find("Unlit/Transparent")));
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0, 1, 0, 1);
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 100;
    RenderSettings::fog = true;
    auto fogged = Shoot("fog-reach-on");
    RenderSettings::fog = false;
    auto clear = Shoot("fog-reach-off");
    ASSERT_TRUE(fogged && clear);
    const Color32 nearOn = At(*fogged, cam->WorldToScreenPoint({-1.5f, 0.5f, 5.5f}));
    EXPECT_EQ(nearOn, At(*clear, cam->WorldToScreenPoint({-1.5f, 0.5f, 5.5f})));
    EXPECT_NEAR(nearOn.r, 128, 2);
    const Vector3 farEnd = cam->WorldToScreenPoint({1.5f, -1.9f, 56});
    const Color32 farOn = At(*fogged, farEnd), farOff = At(*clear, farEnd);
    EXPECT_NEAR(farOff.g, 128, 2);
    EXPECT_GT(farOn.g, farOff.g + 25) << "fogged at 56, past the start";
    EXPECT_LT(farOn.r, farOff.r - 15);
    ExpectColor(At(*clear, cam->WorldToScreenPoint({-1.5f, -1, 6})), {255, 0, 0, 255}, 2, "the mesh's own red");
}

// A mesh lit per pixel whose every triangle has one normal takes the sun's light from its corners:
// its faces draw as the same mesh's faces lit pixel by pixel (one normal of its hidden bottom turned
// a little, so that mesh is not flat), in the toon bands and the plain light alike.
TEST_F(GlScene, FlatFacedMeshesLitAtTheirCornersDrawAsTheyDoLitPerPixel) {
    GameObject* camObj = world.engine().CreateObject("Cam");
    camObj->transform()->SetPosition({0, 3, -6});
    camObj->transform()->SetLocalEulerAngles({25, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* sun = world.engine().CreateObject("Sun");
    sun->transform()->SetLocalEulerAngles({40, 20, 0});
    sun->AddComponent<Light>();
    auto flat = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube));
    auto turned = std::make_shared<Mesh>(*flat);
    std::vector<Vector3> normals = turned->normals();
    for (Vector3& n : normals)
        if (n.y < -0.5f) {
            n = Vector3(0.01f, -1, 0).normalized();
            break;
        }
    turned->SetNormals(normals);
    struct Case {
        const char* shader;
        float z;
    } cases[] = {{"VertexLit", 0}, {"Toon/Basic", 3}};
    std::vector<std::pair<Vector3, Vector3>> faces;  // a point on each face in sight, flat and turned
    for (const Case& c : cases) {
        auto mat = std::make_shared<Material>(Shader::Find(c.shader));
        mat->SetColor("_Color", Color(0.9f, 0.7f, 0.5f, 1));
        for (const auto& [x, mesh] : {std::pair{-1.2f, flat}, std::pair{1.2f, turned}}) {
            GameObject* go = world.engine().CreateObject("Cube");
            go->transform()->SetPosition({x, 0, c.z});
            go->transform()->SetLocalEulerAngles({0, 35, 0});
            go->AddComponent<MeshFilter>()->SetMesh(mesh);
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
        for (const Vector3& local : {Vector3(0, 0.5f, 0), Vector3(0.5f, 0, 0), Vector3(0, 0, -0.5f)}) {
            const Vector3 p = Quaternion::Euler(0, 35, 0) * local;
            faces.push_back({p + Vector3(-1.2f, 0, c.z), p + Vector3(1.2f, 0, c.z)});
        }
    }
    auto img = Shoot("flat-faces");
    ASSERT_NE(img, nullptr);
    std::vector<int> reds;
    for (const auto& [flatPoint, turnedPoint] : faces) {
        const Color32 got = At(*img, cam->WorldToScreenPoint(flatPoint));
        ExpectColor(got, At(*img, cam->WorldToScreenPoint(turnedPoint)), 1, "a face of the flat mesh");
        reds.push_back(got.r);
    }
    EXPECT_NE(reds[0], reds[1]);
    EXPECT_NE(reds[1], reds[2]);
}

// The floor reflection's blur (shrunk twice, one pass) blurs as it shrinks: two passes draw what a
// shrinking copy, its blur and a growing copy draw in three.
TEST_F(GlScene, BlurShrinkingAsItBlursDrawsWhatAShrinkingCopyBlurredDraws) {
    Camera* cam = TargetCamera(1.0f, Color::white(), 256);
    // Thin tilted bars, sharp against the white: every tap of the blur sees detail.
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    mat->SetColor("_Color", Color(0.1f, 0.3f, 0.9f, 1));
    for (int i = 0; i < 5; ++i) {
        GameObject* bar = world.engine().CreateObject("Bar");
        bar->transform()->SetPosition({-0.8f + 0.4f * static_cast<float>(i), 0.1f * static_cast<float>(i), 0});
        bar->transform()->SetLocalEulerAngles({0, 0, 20.0f * static_cast<float>(i)});
        bar->transform()->SetLocalScale({0.03f + 0.02f * static_cast<float>(i), 1.5f, 1});
        bar->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        bar->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    }
    auto read = [](RenderTexture* rt) {
        Texture2D img(rt->width(), rt->height());
        RenderTexture::active = rt;
        img.ReadPixels(Rect(0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())), 0, 0);
        RenderTexture::active = nullptr;
        return img.pixels();
    };
    world.Step();
    auto picture = std::make_shared<RenderTexture>(256, 256, 0);
    Graphics::Blit(cam->targetTexture.get(), picture.get());
    // The three passes: a shrinking copy, its blur, a growing copy.
    Material blur(Shader::Find("Hidden/Blur"));
    blur.SetVector("_BlurGrid", {64, 64, 0, 0});
    blur.SetFloat("_BlurSize", 1.0f);
    auto small = std::make_shared<RenderTexture>(64, 64, 0), blurred = std::make_shared<RenderTexture>(64, 64, 0);
    auto reference = std::make_shared<RenderTexture>(256, 256, 0);
    Graphics::Blit(picture.get(), small.get());
    Graphics::Blit(small.get(), blurred.get(), &blur, 0);
    Graphics::Blit(blurred.get(), reference.get());
    const std::vector<Color32> expected = read(reference.get()), sharp = read(picture.get());

    auto* effect = cam->gameObject()->AddComponent<BlurEffect>();
    effect->downsample = 2;
    effect->blurSize = 1;
    effect->blurIterations = 1;
    const int blitsBefore = Graphics::blitCount;
    world.Step();
    EXPECT_EQ(Graphics::blitCount - blitsBefore, 2) << "the blur and the growing copy";
    const std::vector<Color32> got = read(cam->targetTexture.get());
    ASSERT_EQ(got.size(), expected.size());
    int worst = 0, changed = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        worst = std::max({worst, std::abs(got[i].r - expected[i].r), std::abs(got[i].g - expected[i].g),
                          std::abs(got[i].b - expected[i].b)});
        changed += std::abs(got[i].r - sharp[i].r) > 20;
    }
    EXPECT_LE(worst, 1) << "the shrinking copy's rounding apart";
    EXPECT_GT(changed, 2000) << "and it blurs";
}

TEST_F(GlScene, TexturesLayeredThroughTheTransparentShaderBlendInATarget) {
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    auto bottom = std::make_shared<Texture2D>(2, 2);
    auto top = std::make_shared<Texture2D>(2, 2);
    for (auto& p : bottom->MutablePixels()) p = {255, 0, 0, 255};
    for (auto& p : top->MutablePixels()) p = {0, 0, 255, 128};
    bottom->Apply();
    top->Apply();
    Material layer(Shader::Find("Unlit/Transparent"));
    RenderTexture::active = target.get();
    Graphics::ClearRenderTarget(true, true, Color::clear());
    Graphics::DrawTexture(bottom.get(), layer);
    Graphics::DrawTexture(top.get(), layer);
    Texture2D read(32, 32);
    read.ReadPixels(Rect(0, 0, 32, 32), 0, 0);
    RenderTexture::active = nullptr;
    ExpectColor(read.GetPixel32(16, 16), {127, 0, 128, 255}, 3, "blue half over red");
}

TEST_F(GlScene, ImageEffectRedrawsTheCameraPictureThroughItsMaterial) {
    ASSERT_TRUE(world.Load("RenderShowcase"));
    MainCam()->gameObject()->AddComponent<GreyEffect>();
    auto img = Shoot("grey");
    ASSERT_NE(img, nullptr);
    Color32 ball = At(*img, MainCam()->WorldToScreenPoint({-0.4f, 1, -0.29f}));
    EXPECT_NEAR(ball.r, ball.g, 3) << "no colour left";
    EXPECT_NEAR(ball.g, ball.b, 3);
    EXPECT_GT(ball.r, 40);
    Camera* corner = world.Find("Corner Camera")->GetComponent<Camera>();
    Color32 yellow = At(*img, {corner->pixelRect().x + 4, corner->pixelRect().yMax() - 4, 0});
    EXPECT_GT(yellow.r, 200) << "a camera without the effect keeps its colours";
    EXPECT_LT(yellow.b, 30);

    // On a camera with a viewport the effect draws into that viewport only.
    MainCam()->gameObject()->GetComponent<GreyEffect>()->SetEnabled(false);
    corner->gameObject()->AddComponent<GreyEffect>();
    img = Shoot("grey-corner");
    ASSERT_NE(img, nullptr);
    ExpectColor(At(*img, {corner->pixelRect().x + 4, corner->pixelRect().yMax() - 4, 0}), {226, 226, 226, 255}, 4,
                "grey corner background");
    ExpectColor(At(*img, corner->WorldToScreenPoint({0.8f, 1, -3.3f})), {150, 150, 150, 255}, 4, "grey cube");
    ball = At(*img, MainCam()->WorldToScreenPoint({-0.4f, 1, -0.29f}));
    EXPECT_GT(ball.r, 150) << "the main view keeps its colours";
    EXPECT_LT(ball.g, 20);
}

TEST_F(GlScene, ParticlesAndLinesDrawFacingTheCamera) {
    ASSERT_TRUE(world.Load("RenderFx"));
    world.Step(29);
    auto img = Shoot("fx");
    ASSERT_NE(img, nullptr);
    Camera* cam = world.Find("Cam")->GetComponent<Camera>();
    Color32 start = At(*img, cam->WorldToScreenPoint({1.03f, 0.06f, 0}));
    Color32 end = At(*img, cam->WorldToScreenPoint({2.95f, 1.05f, 0}));
    EXPECT_GT(start.g, 150) << "line starts green";
    EXPECT_LT(start.b, 80);
    EXPECT_GT(end.b, 60) << "and ends blue";
    EXPECT_LT(end.g, 60);
    Vector3 low = cam->WorldToScreenPoint({-2.5f, 0, 0}), high = cam->WorldToScreenPoint({-1.5f, 1, 0});
    int bright = 0;
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) bright += img->GetPixel32(x, y).r > 200;
    EXPECT_GT(bright, 50) << "sparks rising from the emitter";
}

TEST_F(GlScene, PointLightsShadeLitMaterialsUpToThePixelLightBudget) {
    // A grey lit sphere in the dark, a red point light to its left and a blue one to its right.
    GameObject* cam = world.engine().CreateObject("Cam");
    cam->transform()->SetPosition({0, 0, -4});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    RenderSettings::ambientLight = Color::black();
    GameObject* ball = world.engine().CreateObject("Ball");
    ball->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Sphere, 32));
    ball->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("VertexLit")));
    auto light = [&](const char* name, Vector3 at, Color color) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = color;
        l->range = 4;
        return l;
    };
    light("Red", {-1.5f, 0, -0.5f}, Color::red());
    light("Blue", {1.5f, 0, -0.5f}, Color::blue());
    const Vector3 left = camera->WorldToScreenPoint({-0.45f, 0, -0.2f});
    const Vector3 right = camera->WorldToScreenPoint({0.45f, 0, -0.2f});
    struct Case {
        int budget;
        bool red, blue;
    };
    // With a budget of one, the light nearer the camera wins: both stand 1.5 aside; nudge blue closer.
    world.Find("Blue")->transform()->SetPosition({1.5f, 0, -0.7f});
    for (const Case c : {Case{2, true, true}, Case{1, false, true}, Case{0, false, false}}) {
        QualitySettings::pixelLightCount = c.budget;
        auto img = Shoot("points" + std::to_string(c.budget));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(At(*img, left).r > 80, c.red) << "budget " << c.budget;
        EXPECT_EQ(At(*img, right).b > 80, c.blue) << "budget " << c.budget;
        EXPECT_LT(At(*img, left).b + At(*img, right).r, 20) << "each light shades only its own side";
    }
}

TEST_F(GlScene, ObjectShadersTurnGreyAsTheMaterialsSaturationFalls) {
    GameObject* cam = world.engine().CreateObject("Cam");
    cam->transform()->SetPosition({0, 0, -2});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    GameObject* quad = world.engine().CreateObject("Logo");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto* r = quad->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Texture And Color")));
    r->material()->SetColor("_Color", Color::red());
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    struct Case {
        float saturation;
        Color32 want;
    };
    // Red's grey is its luminance weight, 0.299.
    for (const Case c : {Case{1, {255, 0, 0, 255}}, Case{0, {76, 76, 76, 255}}, Case{0.5f, {166, 38, 38, 255}}}) {
        r->material()->SetFloat("_Saturation", c.saturation);
        auto img = Shoot("saturation");
        ASSERT_NE(img, nullptr);
        ExpectColor(At(*img, centre), c.want, 3, "centre of the logo");
    }
}

TEST(GlCapture, AScreenshotAtFourTimesTheWindowIsTheSameFrameLarger) {
    TestWorld world;
    WindowOptions o;
    o.width = 480;  // the smallest window
    o.height = 270;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));
    const int width = Screen::width, height = Screen::height;
    GameObject* cam = world.engine().CreateObject("Cam");
    cam->transform()->SetPosition({0, 0, -2});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::blue();
    GameObject* quad = world.engine().CreateObject("Quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    mat->SetColor("_Color", Color::red());
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    const std::string path = OutputPath("large");
    std::remove(path.c_str());
    const Vector3 corner = camera->WorldToScreenPoint({0.45f, 0.45f, 0});  // just inside the quad
    const Vector3 beyond = camera->WorldToScreenPoint({0.55f, 0.55f, 0});
    RenderModule::Get().RequestScreenshot(path, 4);
    world.Step();
    ASSERT_TRUE(RenderModule::Get().FinishScreenshots());
    EXPECT_EQ(Screen::width, width) << "the screen is its own size again after the frame";
    auto img = Texture2D::LoadImage(path, error);
    ASSERT_NE(img, nullptr) << error;
    EXPECT_EQ(img->width(), width * 4);
    EXPECT_EQ(img->height(), height * 4);
    const Color32 in = img->GetPixel32(static_cast<int>(corner.x * 4), static_cast<int>(corner.y * 4));
    const Color32 out = img->GetPixel32(static_cast<int>(beyond.x * 4), static_cast<int>(beyond.y * 4));
    EXPECT_GT(in.r, 200);
    EXPECT_LT(in.b, 50);
    EXPECT_GT(out.b, 200) << "the quad covers the same share of the larger picture";
}

TEST(GlMultisample, ASoftwareRasteriserDrawsAtMostTwoSamples) {
    struct Case {
        int asked, driverMost;
        const char* renderer;
        int drawn;
    };
    const Case cases[] = {
        {4, 8, "llvmpipe (LLVM 15.0.6, 256 bits)", 2}, {8, 8, "softpipe", 2},  {2, 8, "llvmpipe", 2},
        {4, 8, "AMD Radeon RX 6600 (radeonsi)", 4},     {8, 4, "Mesa Intel(R) UHD", 4}, {1, 8, "Intel", 0},
        {4, 0, "a driver without multisampling", 0},    {0, 8, "llvmpipe", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlRenderer::PictureSamples(c.asked, c.driverMost, c.renderer), c.drawn) << c.asked << " " << c.renderer;
}

// A tilted red square on blue: with a multisampled window its slanted edges get pixels between the two
// colours; without, every pixel is one or the other.
TEST(GlMultisample, AMultisampledWindowSmoothsSlantedEdgesAndAPlainOneDoesNot) {
    for (int samples : {0, 4}) {
        TestWorld world;
        WindowOptions o;
        o.width = 480;
        o.height = 270;
        o.vsync = false;
        o.samples = samples;
        std::string error;
        auto gl = GlRenderer::Create(o, error);
        if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
        ASSERT_NE(gl, nullptr) << error;
        const int got = gl->samples();
        world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));
        GameObject* cam = world.engine().CreateObject("Cam");
        cam->transform()->SetPosition({0, 0, -2});
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::blue();
        GameObject* quad = world.engine().CreateObject("Quad");
        quad->transform()->SetRotation(Quaternion::Euler(0, 0, 20));
        quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        auto mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        mat->SetColor("_Color", Color::red());
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        const std::string path = OutputPath("multisample-" + std::to_string(samples));
        std::remove(path.c_str());
        RenderModule::Get().RequestScreenshot(path);
        world.Step();
        ASSERT_TRUE(RenderModule::Get().FinishScreenshots());
        auto img = Texture2D::LoadImage(path, error);
        ASSERT_NE(img, nullptr) << error;
        int between = 0;
        for (const Color32& c : img->pixels()) between += c.r > 40 && c.r < 215 && c.b > 40 && c.b < 215;
        if (samples == 0) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(between, 0);
        } else {
            ASSERT_GE(got, 2) << "the driver multisamples";
            EXPECT_GT(between, 100) << "the square's edges are smoothed";
        }
    }
}

TEST(GlHeap, BlocksOfMegabytesStayInTheHeapOnceTheRendererStarts) {
    GlRenderer::KeepLargeBlocksInHeap();  // what GlRenderer::Create does first
    static void* volatile block;          // volatile: the pair below is not optimised away
    const struct mallinfo2 before = mallinfo2();
    block = std::malloc(8u << 20);
    std::memset(block, 1, 8u << 20);
    const struct mallinfo2 during = mallinfo2();
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(during.hblks, before.hblks) << "an 8 MB block comes from the heap, not a fresh mapping";
    EXPECT_EQ(after.arena, during.arena) << "and freeing it leaves the heap as large";
}

TEST(GlApp, WindowedRunWritesTheScreenshotAfterTheFramesAndExits) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string path = OutputPath("app");
    std::remove(path.c_str());
    std::string cmd = AppPath() + " --content " + FixturesDir() +
                      " --scene RenderShowcase --frames 3 --screenshot " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string error;
    auto img = Texture2D::LoadImage(path, error);
    ASSERT_NE(img, nullptr) << error;
    EXPECT_EQ(img->width(), 1280);
    EXPECT_EQ(img->height(), 720);
}

TEST(GlApp, QuitEndsAWindowedRunAfterTheFrameThatAskedForIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempFolder data;
    RunOptions o;
    o.content = FixturesDir();
    o.scene = "QuitSoon";
    o.frames = 100;
    o.framesGiven = true;
    o.dataFolder = data.path();
    QuitWhenDone::ResetCounts();
    EXPECT_EQ(RunWindowed(o), 0);
    EXPECT_EQ(QuitWhenDone::updates, 3);
    EXPECT_EQ(QuitWhenDone::lateUpdates, 3);
    EXPECT_EQ(QuitWhenDone::quits, 1);
}

TEST(GlApp, NoSoundDeviceSaysSoInOneLineWithoutTheLibrariesNoise) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempFolder data;
    const std::string errors = data.path() + "/stderr.txt";
    // ALSA without its configuration finds no device on any machine, and says so at length.
    const std::string cmd = "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=/nonexistent " + AppPath() +
                            " --data " + data.path() + " --content " + FixturesDir() + " --scene Plain --frames 2 2>" +
                            errors + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::FILE* f = std::fopen(errors.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) text += buf;
    std::fclose(f);
    EXPECT_NE(text.find("warning: Sound is off: no sound device\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    EXPECT_EQ(text.find("AL lib"), std::string::npos) << text;
}

}  // namespace
}  // namespace test
}  // namespace cs
