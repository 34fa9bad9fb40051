// The court's small markers no shipped court places: the flag drawn unlit at the low levels, the fence
// marker that removes itself, the ring that goes when scored, and the flasher that makes a hotspot blink.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "simulation/Fence.h"
#include "simulation/Flag.h"
#include "simulation/HotspotFlasher.h"
#include "simulation/Ring.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Builds an object with a mesh and its own new Material on the named shader. Since no two calls
// share a material, a shader switched on one object cannot show up on another.
GameObject* Drawn(const char* name, const char* shader) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>();
    auto material = std::make_shared<Material>(Shader::Find(shader));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// Follows renderer, shared material and shader without a null check, so the object must have come
// through Drawn or be dressed the same way.
std::string ShaderOf(GameObject* go) { return go->GetComponent<Renderer>()->sharedMaterial()->shader()->name; }

TEST(CourtMarkers, AFlagDrawsUnlitOnlyAtTheTwoLowestLevels) {
    for (int level : {0, 1, 2, 3}) {
        TestWorld world(ContentDir());
        // The level is set before the flag exists, so the flag meets the tested level however
        // early it reads it.
        world.In([&] { QualitySettings::SetQualityLevel(level); });
        GameObject* flag = world.In([] {
            GameObject* go = Drawn("Flag", "Toon/Basic");
            go->AddComponent<Flag>();
            return go;
        });
        GameObject* bare = world.In([] { return GameObject::Create("Bare Flag"); });
        world.In([&] { bare->AddComponent<Flag>(); });  // no renderer: nothing to switch
        world.Step();
        // Levels 0 and 1 must end on Unlit/Texture, while 2 and 3 keep the Toon/Basic shader that
        // Drawn gave them.
        EXPECT_EQ(ShaderOf(flag), level <= 1 ? "Unlit/Texture" : "Toon/Basic") << level;
    }
}

TEST(CourtMarkers, AFenceMarkerLeavesItsObjectAtItsFirstFrameAndARingGoesWhenScored) {
    TestWorld world(ContentDir());
    GameObject* fence = world.In([] { return Drawn("Fence", "Toon/Basic"); });
    world.In([&] { fence->AddComponent<Fence>(); });
    // The marker is still there right after it is added; its removal belongs to the step that
    // follows.
    EXPECT_NE(fence->GetComponent<Fence>(), nullptr);
    world.Step();
    ASSERT_NE(world.Find("Fence"), nullptr) << "the object stays";
    EXPECT_EQ(fence->GetComponent<Fence>(), nullptr);
    // The renderer stays on, so the marker takes away nothing but itself.
    EXPECT_TRUE(fence->GetComponent<MeshRenderer>()->enabled());

    Ring* ring = world.In([] { return GameObject::Create("Ring")->AddComponent<Ring>(); });
    // A full second without a score shows that time alone does not remove the ring.
    world.StepSeconds(1.0f);
    ASSERT_NE(world.Find("Ring"), nullptr) << "a ring stays until it is scored";
    world.In([&] { ring->Score(); });
    world.Step();
    EXPECT_EQ(world.Find("Ring"), nullptr);
}

// On the game's hotspot: every 3 s the ring goes grey and stops taking players for 2 s, over and over.
TEST(CourtMarkers, AFlasherBlinksTheShippedHotspotEveryFiveSecondsForever) {
    TestWorld world(ContentDir());
    GameObject* spot = world.In([] { return Instantiate(ContentLibrary::Get().LoadTemplate("Hotspot")); });
    ASSERT_NE(spot, nullptr);
    CapsuleCollider* col = spot->GetComponent<CapsuleCollider>();
    Renderer* ring = spot->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(col && ring);
    // The collider and renderer are handed over in the same call that adds the flasher, before a
    // step can run it without them.
    world.In([&] {
        auto* flasher = spot->AddComponent<HotspotFlasher>();
        flasher->col = col;
        flasher->rend = ring;
    });
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    // One period is 3 s on and 2 s off. So 7.9 is 5 + 2.9 and still on, 8.1 is 5 + 3.1 and off,
    // and 10.1 is the start of the third period.
    struct Sample {
        float at;  ///< seconds since the flasher started
        bool takesPlayers;
    } samples[] = {{2.9f, true}, {3.1f, false}, {4.9f, false}, {5.1f, true}, {7.9f, true}, {8.1f, false}, {10.1f, true}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Steps by the difference from the last sample, 0.2 s from 2.9 to 3.1, so the samples must
        // stay in rising order.
        world.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(col->enabled(), s.takesPlayers) << s.at;
        // Colour is compared only after the first switch at 3 s, so the 2.9 s sample claims
        // nothing about the colour the ring starts with.
        if (s.at > 3.0f) {
            EXPECT_EQ(ring->sharedMaterial()->color(), s.takesPlayers ? Color::white() : grey) << s.at;
        }
    }
}

}  // namespace
}  // namespace cs::test
