#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class TextMeshes : public ::testing::Test {
protected:
    TextMesh* Make(const std::string& text) {
        GameObject* go = world.engine().CreateObject("Label");
        auto* t = go->AddComponent<TextMesh>();
        t->SetText(text);
        return t;
    }
    TestWorld world;
};

TEST_F(TextMeshes, OneQuadPerCharacterInTextOrder) {
    TextMesh* t = Make("Ab c\nd");
    const Mesh& m = t->mesh();
    ASSERT_EQ(m.vertexCount(), 6 * 4);
    const auto& tri = m.GetTriangles(0);
    ASSERT_EQ(tri.size(), 6u * 6u);
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 6; ++k) {
            EXPECT_GE(tri[static_cast<size_t>(6 * i + k)], 4 * i);
            EXPECT_LE(tri[static_cast<size_t>(6 * i + k)], 4 * i + 3);
        }
    auto left = [&](int i) { return m.vertices()[static_cast<size_t>(4 * i)].x; };
    auto bottom = [&](int i) { return m.vertices()[static_cast<size_t>(4 * i)].y; };
    EXPECT_LT(left(0), left(1));
    EXPECT_LT(left(1), left(3)) << "the space between still advances";
    EXPECT_LT(bottom(5), bottom(0)) << "the line break moves down";
    EXPECT_EQ(m.vertices()[8], m.vertices()[10]) << "a space has an empty quad";
    EXPECT_GT(m.vertices()[2].x - m.vertices()[0].x, 0.0f);
    EXPECT_GT(m.vertices()[1].y - m.vertices()[0].y, 0.0f);
}

TEST_F(TextMeshes, RebuildsOnlyWhenTheTextChanges) {
    TextMesh* t = Make("12");
    int builds = t->rebuildCount();
    const Vector3* storage = t->mesh().vertices().data();
    t->SetText("12");
    EXPECT_EQ(t->rebuildCount(), builds);
    t->SetText("34");
    EXPECT_EQ(t->rebuildCount(), builds + 1);
    EXPECT_EQ(t->mesh().vertices().data(), storage) << "same length reuses the arrays";
    t->SetText("");
    EXPECT_EQ(t->mesh().vertexCount(), 0);
}

TEST_F(TextMeshes, AnchorAndCharacterSizePlaceTheWorldBounds) {
    TextMesh* t = Make("WIDE");
    t->SetAnchor(TextAnchor::MiddleCenter);
    Bounds centred = t->bounds();
    EXPECT_NEAR(centred.center.x, 0, 0.05f * centred.size().x);
    t->SetAnchor(TextAnchor::UpperLeft);
    EXPECT_NEAR(t->bounds().min().x, 0, 0.05f);
    EXPECT_LE(t->bounds().max().y, 0.01f);
    float width = t->bounds().size().x;
    t->SetCharacterSize(2);
    EXPECT_NEAR(t->bounds().size().x, width * 2, 1e-3f);
    t->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(t->bounds().min().x, 10, 0.05f) << "bounds are in world space";
}

TEST_F(TextMeshes, ColourGoesToEveryVertexAndTheFontMaterialIsShared) {
    TextMesh* a = Make("ab");
    TextMesh* b = Make("cd");
    a->SetColor(Color::red());
    for (const Color& c : a->mesh().colors()) EXPECT_EQ(c, Color::red());
    ASSERT_NE(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->shader()->name, "GUI/Text Shader");
    EXPECT_NE(a->sharedMaterial()->mainTexture(), nullptr) << "the atlas";
}

}  // namespace
}  // namespace cs::test
