#include <gtest/gtest.h>

#include <string_view>

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// Measures two labels in its Awake, before either label has woken (one never does: it is inactive).
class LabelMeasurer : public Behaviour {
    CS_COMPONENT(LabelMeasurer, Behaviour)
public:
    Ref<MeshRenderer> label;
    Ref<TextMesh> hidden;
    float labelWidth = -1, hiddenWidth = -1;
    static void Describe(Fields<LabelMeasurer>& f) { f.Add("label", &LabelMeasurer::label).Add("hidden", &LabelMeasurer::hidden); }
    void Awake() override {
        labelWidth = label->bounds().size().x;
        hiddenWidth = hidden->bounds().size().x;
    }
};
CS_REGISTER_COMPONENT(LabelMeasurer)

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

TEST_F(TextMeshes, ACountGainingDigitsKeepsItsArraysAndGetsAQuadPerDigit) {
    TextMesh* t = Make("9");
    const Mesh& m = t->mesh();
    const Vector3* storage = m.vertices().data();
    for (const char* text : {"10", "100", "1:00", "59.9"}) {
        t->SetText(text);
        const size_t n = std::string_view(text).size();
        EXPECT_EQ(m.vertices().data(), storage) << text;
        EXPECT_EQ(m.vertexCount(), static_cast<int>(4 * n)) << text;
        EXPECT_EQ(m.GetTriangles(0).size(), 6 * n) << text;
        EXPECT_EQ(m.uv().size(), 4 * n) << text;
        EXPECT_EQ(m.colors().size(), 4 * n) << text;
    }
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
    ASSERT_NE(a->renderer()->sharedMaterial(), nullptr);
    EXPECT_EQ(a->renderer()->sharedMaterial(), b->renderer()->sharedMaterial());
    EXPECT_EQ(a->renderer()->sharedMaterial()->shader()->name, "GUI/Text Shader");
    EXPECT_NE(a->renderer()->sharedMaterial()->mainTexture(), nullptr) << "the atlas";
}

TEST_F(TextMeshes, TheMeshHolderGivesTheTextMeshAndATextChangeUndoesEdits) {
    TextMesh* t = Make("ab");
    GameObject* go = t->gameObject();
    auto* filter = go->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(go->GetComponent<Renderer>(), t->renderer());
    Mesh* m = filter->mesh();
    EXPECT_EQ(m, &t->mesh()) << "no copy: edits reach the drawn mesh";
    Vector3 rest = m->vertices()[4];
    std::vector<Vector3> v = m->vertices();
    v[4] += Vector3{0, 1, 0};
    m->SetVertices(v);
    filter->SetMesh(filter->sharedMesh());
    EXPECT_EQ(t->mesh().vertices()[4], rest + Vector3(0, 1, 0));
    t->SetText("ac");
    EXPECT_EQ(t->mesh().vertices()[4], rest) << "rebuilt";

    GameObject* copy = Instantiate(go);
    auto* ct = copy->GetComponent<TextMesh>();
    EXPECT_EQ(ct->text(), "ac");
    EXPECT_NE(&ct->mesh(), &t->mesh()) << "a clone builds its own mesh";
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), &ct->mesh());
    EXPECT_EQ(copy->GetComponents<MeshRenderer>().size(), 1u);
}

TEST_F(TextMeshes, LabelsHaveTheirRealBoundsWhateverTheWakeOrder) {
    ASSERT_TRUE(world.Load("LabelWakeOrder"));
    auto* measurer = world.Find("Anchor")->GetComponent<LabelMeasurer>();
    TextMesh* label = world.Find("Label")->GetComponent<TextMesh>();
    EXPECT_GT(measurer->labelWidth, 0.5f);
    EXPECT_FLOAT_EQ(measurer->labelWidth, label->bounds().size().x) << "the size it keeps once awake";
    EXPECT_EQ(label->rebuildCount(), 1) << "built once, on the first read, not per field at load";
    EXPECT_GT(measurer->hiddenWidth, 0.2f) << "an inactive label measures too";
}

}  // namespace
}  // namespace cs::test
