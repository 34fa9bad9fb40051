/*
 * Checks shaders, materials and textures from lookup by name, through loading from JSON and PNG
 * files, to the private material copies that renderers make. Material values are stored apart from
 * the shader that reads them, which is why they outlive a shader change. Textures know their size
 * at load but decode their pixels on the first read, so several tests check the state before and
 * after that read. The last group works through one shared material and follows which renderer
 * still uses it and which has a copy.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/content/Assets.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(Shaders, EveryNamedShaderIsRegisteredWithItsProperties) {
    struct Case {
        const char* name;
        const char* property;
    };
    // Each row checks one property, so a shader with two properties worth checking, such as
    // Unlit/Alpha Mask, takes two rows.
    const Case cases[] = {{"Toon/Basic", "_Color"},        {"Unlit/Texture", "_MainTex"},
                          {"Unlit/Texture And Color", "_Color"}, {"Unlit/Transparent", "_MainTex"},
                          {"VertexLit", "_Color"},         {"Mobile/VertexLit", "_MainTex"},
                          {"Particles/Additive", "_TintColor"}, {"FX/Mirror Reflection", "_ReflectionTex"},
                          {"Hidden/Desaturate", "_Saturation"}, {"Hidden/Vignette", "_EdgeDarkness"},
                          {"Hidden/EdgeDetect", "sensitivity"}, {"Unlit/Alpha Mask", "_MainColor"},
                          {"Unlit/Alpha Mask", "_AlphaTex"},   {"Unlit/Texture Scroll", "_SecondaryTex"}, {"Unlit/Additive", "_Color"}};
    for (const Case& c : cases) {
        Shader* s = Shader::Find(c.name);
        // An assertion and not an expectation, because the following lines dereference the
        // pointer.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_TRUE(s->HasProperty(Shader::PropertyToID(c.property))) << c.name;
        EXPECT_GE(s->passCount(), 1);
    }
    EXPECT_EQ(Shader::Find("Hidden/EdgeDetect")->passCount(), 2);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_EQ(Shader::Find("Unlit/Transparent")->renderQueue, 3000);
}

TEST(Materials, PropertiesRoundTripAndUnsetOnesReadTheShaderDefault) {
    Material m(Shader::Find("FX/Mirror Reflection"));
    EXPECT_EQ(m.color(), Color::white()) << "shader default";
    m.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    // FX/Mirror Reflection does not read this property, yet the value is stored and reads back as
    // 0.25. The HasProperty check further down rests on that difference.
    m.SetFloat("_EdgeDarkness", 0.25f);
    m.SetVector("sensitivity", {1, 2, 3, 4});
    Matrix4x4 proj = Matrix4x4::Translate({1, 2, 3});
    m.SetMatrix("_ProjMatrix", proj);
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetTexture("_ReflectionTex", tex);
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetFloat("_EdgeDarkness"), 0.25f);
    EXPECT_EQ(m.GetVector("sensitivity"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetMatrix("_ProjMatrix"), proj);
    EXPECT_EQ(m.GetTexture("_ReflectionTex"), tex);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    EXPECT_TRUE(m.HasProperty("_ReflectionTex"));
    EXPECT_FALSE(m.HasProperty("_EdgeDarkness")) << "set values do not add to what the shader reads";
    // The new shader changes the answer of HasProperty for _ReflectionTex, while the stored colour
    // stays readable.
    m.SetShader(Shader::Find("Mobile/VertexLit"));
    EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f)) << "values survive a shader change";
    EXPECT_FALSE(m.HasProperty("_ReflectionTex"));
}

TEST(Materials, FilesLoadShaderQueueValuesAndOffsets) {
    TestWorld world;
    std::string error;
    auto m = Assets::Load<Material>("materials/Scrolling.json", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->shader()->name, "Unlit/Texture And Color");
    EXPECT_EQ(m->renderQueue(), 2100);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(m->GetFloat("_Saturation"), 0.5f);
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_EQ(m->name, "Scrolling");
    // Shared pointers compare by address, so this passes only if the second load returns the same
    // object, not an equal one.
    EXPECT_EQ(Assets::Load<Material>("materials/Scrolling.json"), m) << "loaded once per world";

    // A failed load returns null and fills the error with the file, the JSON path inside it and
    // the problem; the search below leaves out the folder in front.
    EXPECT_EQ(Assets::Load<Material>("materials/BadShader.json", error), nullptr);
    EXPECT_NE(error.find("BadShader.json: /shader: no shader named 'No/Such Shader'"), std::string::npos) << error;
}

TEST(Textures, PngsLoadWithRowZeroAtTheBottomThroughMaterialFiles) {
    TestWorld world;
    std::string error;
    auto m = Assets::Load<Material>("materials/Cornered.json", error);
    ASSERT_NE(m, nullptr) << error;
    // The main texture comes back as a base type, so a texture of another kind would give null
    // here and stop at the assertion.
    auto tex = std::dynamic_pointer_cast<Texture2D>(m->mainTexture());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_TRUE(tex->pixelsPending()) << "nothing draws: the size is read, the pixels wait";
    // With row zero at the bottom, the top row of this two-row picture is y = 1. This is also the
    // first pixel read, the one that decodes the image and clears the pending flag.
    EXPECT_EQ(tex->GetPixel32(0, 1), (Color32{255, 0, 0, 255})) << "top left of the file";
    EXPECT_FALSE(tex->pixelsPending());
    EXPECT_EQ(tex->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    // Half-transparent white: the file's alpha must arrive as 128, neither dropped nor multiplied
    // into the colour.
    EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{255, 255, 255, 128}));
    EXPECT_EQ(tex->name, "Corners.png");

    EXPECT_EQ(Assets::Load<Material>("materials/MissingTexture.json", error), nullptr);
    EXPECT_NE(error.find("MissingTexture.json: /properties/_MainTex: "), std::string::npos) << error;
    EXPECT_NE(error.find("Nowhere.png"), std::string::npos) << error;
}

TEST(Textures, DamagedImageDataShowsWhenFirstReadAsAnErrorAndAWhiteImage) {
    TestWorld world;
    std::ifstream in(FixturesDir() + "/textures/Corners.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG chunk has its four-byte type directly before its data, so the type's position plus 4
    // is the first byte of the compressed stream. The chunk's length is untouched, and the file
    // still divides into whole chunks.
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes[idat + 4] = '\0';  // the compressed stream's first byte: not a zlib header
    // The process id keeps test processes that run at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("damaged-" + std::to_string(getpid()) + ".png");
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before LoadImage opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    auto tex = Texture2D::LoadImage(path.string(), error);
    std::filesystem::remove(path);
    ASSERT_NE(tex, nullptr) << "whole chunks load: " << error;
    EXPECT_EQ(tex->width(), 2);
    // No message yet, because the size alone was needed so far; the damage shows when the pixels
    // are read.
    EXPECT_EQ(world.log().CountContaining(": cannot read the image"), 0);
    EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(tex->pixels().size(), 4u);
    // Two reads came before this, GetPixel32 and pixels(), yet the message is logged once.
    EXPECT_EQ(world.log().CountContaining(path.filename().string() + ": cannot read the image"), 1);
}

// Gives each test a fresh world and one shared material. The material is declared after the world,
// so it is built later and released earlier.
class MaterialInstances : public ::testing::Test {
protected:
    MeshRenderer* MakeRenderer(const std::shared_ptr<Material>& m) {
        GameObject* go = world.engine().CreateObject("R");
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    TestWorld world;
    std::shared_ptr<Material> shared = std::make_shared<Material>(Shader::Find("VertexLit"));
};

TEST_F(MaterialInstances, FirstUseOfMaterialMakesAnOwnCopyOnlyForThatRenderer) {
    shared->name = "Team";
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
    // Asking for material() is what makes the copy, even before anything is written;
    // sharedMaterial() leaves the renderer as it is. Code that merely reads should use the latter.
    Material* own = a->material();
    own->SetColor(Color::red());
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(a->material(), own) << "made once";
    EXPECT_EQ(own->name, "Team (Instance)");
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(a->sharedMaterial().get(), own) << "the copy is what the renderer draws";
}

TEST_F(MaterialInstances, WritingTheSharedMaterialReachesEveryRendererWithoutOwnCopy) {
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);
    // The copy is taken while the shared material is still white, so the green written next
    // reaches the first renderer and not this one.
    b->material()->SetColor(Color::blue());
    shared->SetColor(Color::green());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::blue());
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(b->HasOwnMaterial()) << "assigning a shared material drops the own copy";
    // With the old copy dropped, material() makes a new one, so its address again differs from the
    // shared material's.
    EXPECT_NE(b->material(), shared.get());
}

TEST_F(MaterialInstances, ACloneSharesTheSourcesMaterialsUntilItWritesItsOwn) {
    MeshRenderer* a = MakeRenderer(shared);
    Material* own = a->material();
    GameObject* copy = Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    // The clone treats the source's private copy as its shared material. Its own material() call
    // therefore has to copy once more, or the black written below would also colour the source.
    EXPECT_EQ(c->sharedMaterial().get(), own);
    c->material()->SetColor(Color::black());
    EXPECT_EQ(own->color(), Color::white());
}

TEST_F(MaterialInstances, MaterialsGivesEverySlotItsOwnCopy) {
    auto second = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    MeshRenderer* a = MakeRenderer(shared);
    a->SetSharedMaterials({shared, second});
    const auto& mats = a->materials();
    // Guards the two index accesses below.
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    EXPECT_NE(mats[1], second);
    EXPECT_EQ(mats[1]->shader(), second->shader());
}

}  // namespace
}  // namespace cs::test
