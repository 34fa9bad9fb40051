#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/CombineTexturesCamera.h"
#include "presentation/Decals.h"
#include "support/TestWorld.h"

namespace cs {

/// Collects the composed textures; the first one asks for another composition from inside the message.
class CompositionSink : public Behaviour {
    CS_COMPONENT(CompositionSink, Behaviour)
public:
    std::vector<std::shared_ptr<Texture2D>> received;
    Ref<CombineTexturesCamera> composer;
    bool askAgain = false;
    void CombinedTexture(const CombineTexturesCamera::Result& result) {
        received.push_back(result.Second);
        if (askAgain) {
            askAgain = false;
            composer->CombineTextures({std::make_shared<Texture2D>(4, 4)}, gameObject(), result.First);
        }
    }
    static void Messages(MessageMap<CompositionSink>& m) {
        m.On<&CompositionSink::CombinedTexture>("CombinedTexture");
    }
};
CS_REGISTER_COMPONENT(CompositionSink)

namespace test {
namespace {

class Combining : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("Combining"));
        world.Step();
    }
    GameObject* Go(const char* path) { return world.Find(path); }
    Renderer* R(const char* path) { return Go(path)->GetComponent<Renderer>(); }
    const Mesh* MeshOf(GameObject* go) { return go->GetComponent<MeshFilter>()->sharedMesh().get(); }
    std::vector<GameObject*> CombinedChildren(const char* root) {
        std::vector<GameObject*> out;
        for (Transform* c : Go(root)->transform()->children())
            if (c->gameObject()->name() == "Combined mesh") out.push_back(c->gameObject());
        return out;
    }
    static int CubeVertices() { return Mesh::Primitive(PrimitiveType::Cube)->vertexCount(); }
    TestWorld world;
};

TEST_F(Combining, OneMaterialMergesOntoTheCombinerAndSkipsMarkedUnrenderedAndSwitchedOffPieces) {
    GameObject* root = Go("One Material");
    ASSERT_NE(root->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(root->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(root->GetComponent<MeshRenderer>()->sharedMaterial(), R("One Material/A")->sharedMaterial());
    EXPECT_TRUE(CombinedChildren("One Material").empty());

    // A, B and the marked object's child: three cubes. The marker protects only its own object.
    const Mesh* merged = MeshOf(root);
    EXPECT_EQ(merged->vertexCount(), 3 * CubeVertices());
    for (const char* source : {"One Material/A", "One Material/B", "One Material/Marked/Under"})
        EXPECT_FALSE(R(source)->enabled()) << source;
    EXPECT_TRUE(R("One Material/Marked")->enabled());
    EXPECT_FALSE(R("One Material/Switched Off")->enabled());

    // The pieces keep their place: drawn through the combiner's transform they land where they were.
    const Bounds drawn = root->GetComponent<MeshRenderer>()->bounds();
    Bounds expected = R("One Material/A")->bounds();
    expected.Encapsulate(R("One Material/B")->bounds());
    expected.Encapsulate(R("One Material/Marked/Under")->bounds());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(drawn.min()[axis], expected.min()[axis], 1e-4f) << axis;
        EXPECT_NEAR(drawn.max()[axis], expected.max()[axis], 1e-4f) << axis;
    }
}

TEST_F(Combining, ExtraMaterialsRepeatTheLastSubMeshAsOneChildPerMaterial) {
    std::vector<GameObject*> children = CombinedChildren("Two Materials");
    ASSERT_EQ(children.size(), 2u);
    const Mesh* cube = Mesh::Primitive(PrimitiveType::Cube).get();
    for (GameObject* child : children) {
        EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
        EXPECT_EQ(MeshOf(child)->GetTriangles(0).size(), cube->GetTriangles(0).size());
    }
    EXPECT_EQ(children[0]->GetComponent<Renderer>()->sharedMaterial(), R("Two Materials/C")->sharedMaterials()[0]);
    EXPECT_EQ(children[1]->GetComponent<Renderer>()->sharedMaterial(), R("Two Materials/C")->sharedMaterials()[1]);
    EXPECT_EQ(Go("Two Materials")->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(Combining, EachLightmapGroupKeepsItsOwnMeshWithBakedLightmapCoordinates) {
    // Three single-material groups (lightmaps -1, 0 and 1): the first goes on the combiner, the
    // others get children instead of overwriting it.
    Renderer* own = Go("Lightmapped")->GetComponent<MeshRenderer>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->lightmapIndex, -1);
    std::vector<GameObject*> children = CombinedChildren("Lightmapped");
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetComponent<Renderer>()->lightmapIndex, 0);
    EXPECT_EQ(children[1]->GetComponent<Renderer>()->lightmapIndex, 1);
    EXPECT_EQ(children[1]->GetComponent<Renderer>()->sharedMaterial(), R("Lightmapped/L1")->sharedMaterial());
    for (GameObject* c : children) EXPECT_EQ(MeshOf(c)->vertexCount(), CubeVertices());

    // Lightmap 0 has scale 0.5 and offset (0.25, 0): uv (u, v) becomes (0.25 + u/2, v/2).
    const Mesh* cube = Mesh::Primitive(PrimitiveType::Cube).get();
    const std::vector<Vector2>& baked = MeshOf(children[0])->uv2();
    ASSERT_EQ(baked.size(), cube->uv().size());
    for (size_t i = 0; i < baked.size(); ++i) {
        EXPECT_FLOAT_EQ(baked[i].x, 0.25f + 0.5f * cube->uv()[i].x);
        EXPECT_FLOAT_EQ(baked[i].y, 0.5f * cube->uv()[i].y);
    }
    EXPECT_EQ(children[0]->GetComponent<Renderer>()->lightmapScaleOffset, Vector4(1, 1, 0, 0));
    // The unlightmapped piece keeps its shared mesh and coordinates untouched.
    EXPECT_EQ(Go("Lightmapped/Plain")->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_TRUE(MeshOf(Go("Lightmapped"))->uv2().empty());
}

TEST_F(Combining, DecalsLieOnTheirSurfaceAsTwoTrianglesEach) {
    Decals* decals = Decals::i();
    ASSERT_NE(decals, nullptr);
    decals->Add({1, 0, 2}, {0, 1, 0}, 0.5f);
    const Mesh* first = MeshOf(Go("Decals"));
    decals->Add({0, 1, 0}, {0, 0, -1}, 1);
    const Mesh* mesh = MeshOf(Go("Decals"));
    EXPECT_NE(mesh, first);  // each rebuild makes a new mesh
    ASSERT_EQ(mesh->vertexCount(), 12);

    const Quaternion q = Quaternion::LookRotation({0, 1, 0});
    const Vector3 corner0 = Vector3(1, 0, 2) + q * Vector3(0.5f, 0.5f, 0);
    EXPECT_NEAR(corner0.y, 0, 1e-5f);  // a decal on the floor lies flat
    EXPECT_EQ(decals->decals[0].corners[0], corner0);
    const int order[6] = {0, 1, 2, 2, 3, 0};
    const Vector2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 6; ++k) {
            const size_t v = static_cast<size_t>(6 * j + k);
            EXPECT_EQ(mesh->vertices()[v], decals->decals[static_cast<size_t>(j)].corners[static_cast<size_t>(order[k])]);
            EXPECT_EQ(mesh->uv()[v], uv[order[k]]);
            EXPECT_EQ(mesh->GetTriangles(0)[v], static_cast<int>(v));
        }
    for (const Vector3& c : decals->decals[1].corners) EXPECT_NEAR(c.z, 0, 1e-5f);  // flat on a wall facing -z
}

TEST_F(Combining, CompositionsRunAtOnceAndARequestFromTheCallbackWaitsForTheNextFrame) {
    CombineTexturesCamera* composer = Go("Composer")->GetComponent<CombineTexturesCamera>();
    EXPECT_EQ(composer->texSize, 512);  // whatever the content says
    EXPECT_FALSE(Go("Composer")->GetComponent<Camera>()->enabled());
    CompositionSink* sink = GameObject::Create("Sink")->AddComponent<CompositionSink>();
    sink->composer = composer;
    sink->askAgain = true;

    composer->CombineTextures({std::make_shared<Texture2D>(8, 8)}, sink->gameObject(), nullptr);
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0]->width(), 512);
    EXPECT_EQ(sink->received[0]->height(), 512);
    EXPECT_FALSE(composer->processing);
    EXPECT_TRUE(composer->texturesToCombine.empty());
    EXPECT_FALSE(Go("Composer")->GetComponent<Camera>()->enabled());
    EXPECT_EQ(Go("Composer")->GetComponent<Camera>()->targetTexture, composer->renderTexture);

    composer->CombineTextures({}, sink->gameObject(), nullptr);  // nothing runs now: this one is immediate
    EXPECT_EQ(sink->received.size(), 2u);
    world.Step();  // the request made inside the first message waited for this frame
    EXPECT_EQ(sink->received.size(), 3u);
    EXPECT_NE(sink->received[0], sink->received[2]);
}

// Every team's court draws its painted lines in one draw and the keys' paint in another, not each
// line on its own, and every line of the court is in them.
TEST(CourtLines, EveryCourtDrawsItsLinesAsOneMeshOfEachMaterial) {
    const std::vector<std::string> courts = CourtDressingScenes();
    for (const std::string& scene : courts) {
        SCOPED_TRACE(scene);
        TestWorld world(ContentDir());
        ASSERT_TRUE(world.Load(scene));
        world.Step();
        size_t drawn = 0, lineTriangles = 0, combinedTriangles = 0, lines = 0;
        for (Renderer* r : world.Find("Court/Lines")->GetComponentsInChildren<Renderer>()) {
            const Mesh* mesh = r->GetComponent<MeshFilter>()->sharedMesh().get();
            const size_t triangles = mesh->GetTriangles(0).size() / 3;
            if (r->enabled()) {
                ++drawn;
                combinedTriangles += triangles;
                EXPECT_EQ(r->gameObject()->name(), "Combined mesh");
            } else {
                ++lines;
                lineTriangles += triangles;
            }
        }
        EXPECT_EQ(drawn, 2u) << "the lines and the keys' paint";
        EXPECT_GT(lines, 50u);
        EXPECT_EQ(combinedTriangles, lineTriangles);
    }
    EXPECT_EQ(courts.size(), 12u);
}

// Every team's apron is one draw of strips around the surface: nowhere off the surface is the floor
// open, and under the surface it reaches no further in than a metre from its edge (what lies there
// is drawn only to be hidden).
TEST(CourtApron, EveryCourtsApronIsOneDrawFramingTheSurfaceAndNotUnderIt) {
    for (const std::string& scene : CourtDressingScenes()) {
        SCOPED_TRACE(scene);
        TestWorld world(ContentDir());
        ASSERT_TRUE(world.Load(scene));
        world.Step();
        std::vector<Bounds> strips;
        size_t drawn = 0;
        for (Renderer* r : world.Find("Court/Apron")->GetComponentsInChildren<Renderer>()) {
            if (r->enabled()) ++drawn;
            else strips.push_back(r->bounds());
        }
        EXPECT_EQ(drawn, 1u);
        const Bounds surface = world.Find("Court/Surface")->GetComponent<Renderer>()->bounds();
        Bounds apron = strips.at(0);
        for (const Bounds& b : strips) apron.Encapsulate(b);
        auto covered = [&](float x, float z) {
            for (const Bounds& b : strips)
                if (x >= b.min().x && x <= b.max().x && z >= b.min().z && z <= b.max().z) return true;
            return false;
        };
        int open = 0, hidden = 0;
        for (float x = apron.min().x; x <= apron.max().x; x += 0.5f)
            for (float z = apron.min().z; z <= apron.max().z; z += 0.5f) {
                const float inX = std::min(x - surface.min().x, surface.max().x - x);
                const float inZ = std::min(z - surface.min().z, surface.max().z - z);
                const float inside = std::min(inX, inZ);  // negative off the surface
                if (inside < 0 && !covered(x, z)) ++open;
                if (inside > 1.01f && covered(x, z)) ++hidden;
            }
        EXPECT_EQ(open, 0);
        EXPECT_EQ(hidden, 0);
        EXPECT_GT(apron.size().x, surface.size().x + 30);
        EXPECT_LT(apron.max().y, surface.max().y) << "below the surface's top";
    }
}

}  // namespace
}  // namespace test
}  // namespace cs
