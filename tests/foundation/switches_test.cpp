// The hierarchy switches acting on real renderers, colliders and particle systems.
#include <gtest/gtest.h>

#include "foundation/Utilityx.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(HierarchySwitches, ActOnTheRenderAndPhysicsComponentsOfTheWholeTree) {
    TestWorld world;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto material = std::make_shared<Material>(Shader::Find("Toon/Basic"));
    auto* renderer = child->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    auto* collider = child->AddComponent<BoxCollider>();
    auto* particles = root->AddComponent<ParticleSystem>();
    particles->Play();
    child->SetActive(false);  // the walk reaches inactive children too

    Utilityx::SetVisibility(root->transform(), false);
    Utilityx::SetCollider(root->transform(), false);
    Utilityx::SetColor(root->transform(), Color::red());
    Utilityx::EmitRecursively(root->transform(), false);

    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(renderer->material()->color(), Color::red());
    EXPECT_NE(material->color(), Color::red());  // the shared material is left alone
    EXPECT_FALSE(particles->isPlaying());
}

}  // namespace
}  // namespace cs::test

#include "foundation/ExpandBounds.h"
#include "platform/render/MeshFilter.h"

namespace cs::test {
namespace {

TEST(ExpandBoundsOnAMesh, GrowsTheObjectsOwnMeshBoxAroundTheSameCentre) {
    TestWorld world;
    GameObject* go = GameObject::Create("Net");
    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetMesh(std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube)));
    const Bounds before = filter->mesh()->bounds();
    go->AddComponent<ExpandBounds>()->scaleVector = {2, 0, 4};
    world.Step();
    const Bounds after = filter->mesh()->bounds();
    EXPECT_EQ(after.center, before.center);
    EXPECT_EQ(after.size(), before.size() + Vector3(2, 0, 4));
}

}  // namespace
}  // namespace cs::test
