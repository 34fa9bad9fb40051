/*
 * Checks mesh data from raw arrays to world-space boxes: storage reuse, index filtering,
 * submeshes, winding, normals, combining, and the bounds a renderer derives from its mesh and
 * transform. One rule links the winding tests: a triangle's front is the side from which its
 * corners run clockwise, and normals point to that side. Expected values are small enough to work
 * out by hand from the vertices given.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(Meshes, SettingArraysOfTheSameSizeReusesTheirStorage) {
    Mesh m;
    std::vector<Vector3> v(100, Vector3{1, 2, 3});
    std::vector<int> t(99, 0);
    m.SetVertices(v);
    m.SetTriangles(t);
    // The raw addresses are kept to tell reuse from reallocation: equal contents in a new buffer
    // would fail the comparisons below.
    const Vector3* vp = m.vertices().data();
    const int* tp = m.GetTriangles(0).data();
    // The addresses stay the same after a change, so the version is what tells that the contents
    // differ.
    uint64_t version = m.version();
    v[5] = {4, 5, 6};
    m.SetVertices(v);
    m.SetTriangles(t);
    EXPECT_EQ(m.vertices().data(), vp);
    EXPECT_EQ(m.GetTriangles(0).data(), tp);
    EXPECT_GT(m.version(), version) << "a change is marked for upload";
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    m.SetVertices(v);
    EXPECT_EQ(m.vertices().data(), vp) << "Clear keeps the storage";
}

TEST(Meshes, TrianglesOutsideTheVertexArrayAreDropped) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // Read in threes: 0 1 2 and 0 2 3 stay; 0 2 7 goes because four vertices end at index 3; -1 0
    // 1 goes for its negative index; the trailing 2 3 is no whole triangle.
    m.SetTriangles({0, 1, 2, 0, 2, 7, 0, 2, 3, -1, 0, 1, 2, 3});
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

TEST(Meshes, SubMeshesKeepTheirOwnTrianglesAndBoundsCoverTheVertices) {
    Mesh m;
    m.SetVertices({{-1, 0, 2}, {0, 3, 2}, {1, 0, 2}, {0, -1, 5}});
    m.SetSubMeshCount(2);
    m.SetTriangles({0, 1, 2}, 0);
    m.SetTriangles({0, 2, 3}, 1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    // triangles() joins the submeshes in order, while GetTriangles gives the list of one.
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.bounds().min(), Vector3(-1, -1, 2));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 3, 5));
}

TEST(Meshes, PrimitivesWindClockwiseSeenFromOutsideWithOutwardNormals) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Cube, PrimitiveType::Torus}) {
        auto m = Mesh::BuildPrimitive(type);
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->GetTriangles(0);
        ASSERT_FALSE(t.empty()) << m->name;
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])], c = v[static_cast<size_t>(t[i + 2])];
            // With clockwise corners this product points outward. For (0,0,0), (0,1,0), (1,1,0)
            // the edges are (0,1,0) and (1,1,0), and their cross product is (0,0,-1), towards a
            // viewer who sees the corners run clockwise.
            Vector3 face = Vector3::Cross(b - a, c - a);
            if (face.sqrMagnitude() < 1e-12f) continue;  // pole slivers
            // The sum is not normalised, because only the sign of the dot product with the face is
            // used.
            Vector3 normal = n[static_cast<size_t>(t[i])] + n[static_cast<size_t>(t[i + 1])] + n[static_cast<size_t>(t[i + 2])];
            if (Vector3::Dot(face, normal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << m->name;
    }
    // The quad faces a camera looking along +z; the plane faces up.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->bounds().size(), Vector3(10, 0, 10));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Sphere)->bounds().size().x, 1.0f);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Capsule)->bounds().size().y, 2.0f);
}

TEST(Meshes, RecalculatedNormalsPointToTheClockwiseSide) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1));
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {

TEST(Meshes, ARenderersKeptWorldBoundsFollowItsParentItsScaleAndItsMesh) {
    TestWorld world;
    GameObject* parent = world.engine().CreateObject("Parent");
    GameObject* ball = world.engine().CreateObject("Ball");
    ball->transform()->SetParent(parent->transform());
    auto* filter = ball->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::Primitive(PrimitiveType::Sphere));
    auto* r = ball->AddComponent<MeshRenderer>();
    // Reading the bounds before the first move gives the renderer a value to keep, so each later
    // check shows that a change made it recompute.
    EXPECT_EQ(r->bounds().center, Vector3::zero());
    parent->transform()->SetPosition({3, 0, 0});
    EXPECT_EQ(r->bounds().center, Vector3(3, 0, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(r->bounds().size().x, 2.0f, 1e-4f);
    // The plane is 10 wide and the parent's scale of 2 still applies, hence 20.
    filter->SetSharedMesh(Mesh::Primitive(PrimitiveType::Plane));
    EXPECT_NEAR(r->bounds().size().x, 20.0f, 1e-4f) << "another mesh";
    // The local centre (0,1,0) doubles to (0,2,0) and moves with the parent by 3 in x, which gives
    // (3,2,0).
    filter->mesh()->SetBounds(Bounds({0, 1, 0}, {1, 1, 1}));
    EXPECT_EQ(r->bounds().center, Vector3(3, 2, 0)) << "the same mesh with another box";
}

TEST(Meshes, CombineMovesPiecesIntoOneSpaceAndKeepsOrMergesSubMeshes) {
    auto quad = Mesh::Primitive(PrimitiveType::Quad);
    // The pieces hold a raw pointer to the quad, so the shared pointer above must live until both
    // combines are done.
    std::vector<CombineInstance> pieces = {{quad.get(), 0, Matrix4x4::Translate({10, 0, 0})},
                                           {quad.get(), 0, Matrix4x4::Rotate(Quaternion::Euler(0, 180, 0))}};
    Mesh merged;
    merged.CombineMeshes(pieces);
    EXPECT_EQ(merged.vertexCount(), 8);
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.GetTriangles(0).size(), 12u);
    // A quad takes six indices and four vertices, so entry 6 opens the second piece and its index
    // 0 is shifted to 4.
    EXPECT_EQ(merged.GetTriangles(0)[6], 4) << "second piece indexes its own vertices";
    EXPECT_NEAR(merged.bounds().max().x, 10.5f, 1e-5f);
    // Vertex 4 is the second piece's first; half a turn about y takes its normal from -z to +z.
    EXPECT_NEAR(merged.normals()[4].z, 1.0f, 1e-5f) << "normals turn with the piece";
    Mesh split;
    split.CombineMeshes(pieces, false);
    EXPECT_EQ(split.subMeshCount(), 2);
    EXPECT_EQ(split.GetTriangles(1).size(), 6u);
}

}  // namespace
}  // namespace cs::test
