#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/GameWorld.h"
#include "support/TitlePan.h"

namespace cs::test {
namespace {

bool InView(const Camera& cam, const Vector3& at) {
    const Vector3 v = cam.WorldToViewportPoint(at);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

// The launched arcade game after its start banner, versus sequence and new-game pan: the rig follows
// the main player, the camera inside still sits at the rig's origin, and the player and the centre of
// the court are in the picture.
TEST(PlayView, AfterTheVersusSequenceTheMainCameraWatchesTheCourtAndTheMainPlayer) {
    GameWorld world(GameType::Arcade, 1, [] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(world.ok());
    ASSERT_TRUE(world.RunUntilActive());
    // A basket or a miss has the camera wait a moment before it follows again.
    int shotsEnded = 0;
    Subscription scored(CourtManager::scoreEvent, [&](Player*, Ball*, int, ShotType) { ++shotsEnded; });
    Subscription missed(CourtManager::missEvent, [&](Player*, Ball*, int, ShotType) { ++shotsEnded; });
    for (int second = 0; second < 4; ++second) {
        world.Run(1.0f);
        world.In([&] {
            GameCamera* rig = GameCamera::i();
            Camera* cam = Camera::main();
            Player* main = GameState::i()->MainPlayer().get();
            ASSERT_TRUE(rig && cam && main);
            EXPECT_TRUE(shotsEnded > 0 || rig->GetState() == GameCamera::State::FollowingPlayer) << "second " << second;
            EXPECT_LT(cam->transform()->localPosition().magnitude(), 0.01f) << "second " << second;
            EXPECT_TRUE(InView(*cam, main->transform()->position() + Vector3::up() * 3.0f)) << "second " << second;
            EXPECT_TRUE(InView(*cam, Vector3{0.0f, 0.0f, 0.0f})) << "second " << second;
        });
    }
}

// A Hotspots game started from the title's menu plays on the title scene's own court: once play is on,
// the rig follows the shooter with the court under him and his basket in the picture.
TEST(PlayView, AHotspotsGameStartedFromTheTitleWatchesItsShooterAndBasket) {
    PrefsSandbox sandbox;
    TestWorld w(ContentDir(), 11);
    ASSERT_TRUE(OpenTitleSceneForHotspots(w));
    w.In([] { TitleManager::i()->SendMessage("PlayHotspotsPressed"); });
    auto playing = [] { return GameState::i()->GameActive; };
    for (int frame = 0; frame < 60 * 20 && !w.In(playing); ++frame) w.Step();
    ASSERT_TRUE(w.In(playing));
    for (int second = 0; second < 3; ++second) {
        w.StepSeconds(1.0f);
        w.In([&] {
            GameCamera* rig = GameCamera::i();
            Camera* cam = Camera::main();
            Player* main = GameState::i()->MainPlayer().get();
            ASSERT_TRUE(rig && cam && main);
            EXPECT_EQ(rig->GetState(), GameCamera::State::FollowingPlayer) << "second " << second;
            const Vector3 feet = main->transform()->position();
            EXPECT_TRUE(InView(*cam, feet)) << "second " << second;
            EXPECT_TRUE(InView(*cam, feet + Vector3::up() * 3.0f)) << "second " << second;
            ASSERT_TRUE(main->TargetBasket());
            EXPECT_TRUE(InView(*cam, main->TargetBasket()->RimCenterPosition())) << "second " << second;
        });
    }
}

}  // namespace
}  // namespace cs::test
