/*
 * Creates the catalogue's characters to check that they come with a linked face component, then
 * watches one of them through its animator parameters for a simulated 20 seconds. A second test
 * checks that a stun and the slow-motion cue start their sounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/Animator.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerFace.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

TEST(Face, EveryCatalogueCharacterBlinksAndChangesExpression) {
    PlayerWorld world;
    ASSERT_TRUE(world.ok());
    const std::vector<int> ids = world.In([] { return CharacterManager::i()->playerIDs; });
    ASSERT_FALSE(ids.empty());
    Player* p = nullptr;
    for (int id : ids) {
        Player* made = world.In([&] { return CharacterManager::i()->InstantiatePlayer(id); });
        ASSERT_NE(made, nullptr) << id;
        PlayerFace* face = made->GetComponent<PlayerFace>();
        ASSERT_NE(face, nullptr) << id;
        EXPECT_EQ(face->player.get(), made) << id;
        // The first character is kept for watching and the later ones are destroyed once checked,
        // so they do not pile up in the world.
        if (p)
            world.In([&] { Destroy(made->gameObject()); });
        else
            p = made;
    }
    std::set<int> faces;
    int blinks = 0;
    for (float t = 0.0f; t < 20.0f; t += world.frameDelta) {
        world.Step();
        faces.insert(p->animator->GetInteger("Face"));
        // Adds one for each frame spent blinking, so the total counts frames and not separate
        // blinks; the test needs just one.
        blinks += p->animator->GetBool("Is Blinking");
    }
    EXPECT_GT(blinks, 0);
    EXPECT_TRUE(faces.count(4)) << "the resting face";
    EXPECT_TRUE(faces.count(5) || faces.count(1)) << "a tired or angry spell";
}

TEST(PlayerSounds, AStunAndTheDunkSlowMotionAreHeard) {
    PlayerWorld world;
    ASSERT_TRUE(world.ok());
    Player* p = world.SpawnPlayer({0, 0, 0}, 0, true);
    ASSERT_NE(p, nullptr);
    world.In([&] { p->Stun({5, 0, 0}); });
    EXPECT_FALSE(world.Playing("player-stun").empty());
    world.In([] { CharacterManager::i()->slowMoCrumb.Play(); });
    EXPECT_FALSE(world.Playing("slowmo").empty());
}

}  // namespace
}  // namespace cs::test
