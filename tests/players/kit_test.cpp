#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "platform/content/Assets.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "foundation/Utilityx.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

Material* Drawn(Player* p, const char* piece) {
    Transform* t = Utilityx::FindTransform(p->transform(), piece);
    Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
    return r ? r->sharedMaterial().get() : nullptr;
}

// The shoes a player wears are drawn on his feet, in the game as in the store; a tint reaches the
// whole kit (jersey pieces and shoes) and no other player's.
TEST(Kit, WornShoesAreDrawnOnTheFeetAndATintReachesTheWholeKit) {
    GameWorld w(GameType::Practice, 1, [] { CloudPrefs::SetString("ShoesDict", "1000::2001"); });
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.RunUntilActive(8.0f));
    w.In([] {
        Player* main = GameState::i()->MainPlayer().get();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->id, 1000);
        auto worn = Assets::Load<Texture2D>("textures/Shoes/2001.png");
        ASSERT_TRUE(worn);
        for (const char* foot : {"LeftFoot Mesh", "RightFoot Mesh"}) {
            SCOPED_TRACE(foot);
            Material* m = Drawn(main, foot);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->mainTexture(), worn);
        }
        // A second copy of the same character wears his own shoes: the first one's are not shared.
        Player* other = CharacterManager::i()->InstantiatePlayer(1000, 1000);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(Drawn(other, "LeftFoot Mesh")->mainTexture(), worn);
        EXPECT_EQ(Drawn(main, "LeftFoot Mesh")->mainTexture(), worn);

        const Color team{0.2f, 0.4f, 0.9f, 1.0f};
        main->SetColor(team);
        for (const char* piece : {"Chest Mesh", "Hips Mesh", "LeftFoot Mesh", "RightFoot Mesh"}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Drawn(main, piece)->color(), team);
        }
        EXPECT_NE(Drawn(main, "Head Mesh")->color(), team) << "skin is no part of the kit";
        EXPECT_NE(Drawn(other, "Hips Mesh")->color(), team);
    });
}

}  // namespace
}  // namespace cs::test
