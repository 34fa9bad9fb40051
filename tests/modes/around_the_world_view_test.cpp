// The Around the World camera view on the real court: it takes the court's "Hotspots" views as its
// spots, and its helper zooms in, turns toward the rim and moves on to the asked spot at the wide view.
#include <gtest/gtest.h>

#include "modes/AroundTheWorldView.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

TEST(AroundTheWorldCamera, StandsAtTheFirstSpotThenTurnsToTheRimAndMovesOnAtTheWideView) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive());
    // The dressings keep no spot views under "Hotspots" (nothing drives this view): the test puts three.
    Transform* hotspots = w.In([] { return Court::current()->CameraView("Hotspots"); });
    ASSERT_NE(hotspots, nullptr);
    w.In([&] {
        for (int k = 0; k < 3; ++k) {
            Transform* spot = GameObject::Create("Spot View")->transform();
            spot->SetParent(hotspots);
            spot->SetPositionAndRotation({20.0f + 5.0f * k, 12.0f, -30.0f + 10.0f * k}, Quaternion::Euler(20, 10.0f * k, 0));
        }
    });
    AroundTheWorldView* view = w.In([] { return GameObject::Create("View")->AddComponent<AroundTheWorldView>(); });
    w.Step();
    ASSERT_EQ(view->spots.size(), static_cast<size_t>(hotspots->childCount()));
    ASSERT_GE(view->spots.size(), 3u);
    EXPECT_EQ(view->currentSpotTransform.get(), hotspots->GetChild(0));
    EXPECT_LT(Vector3::Distance(view->transform()->position(), hotspots->GetChild(0)->position()), 1e-4f);

    w.In([&] { view->StartRoutine(view->UpdateViewHelper(2)); });
    w.StepSeconds(1.05f);
    const Vector3 rim = w.In([] { return GameState::i()->MainPlayer()->TargetBasket()->RimCenterPosition(); });
    const Vector3 facing = view->transform()->rotation() * Vector3::forward();
    EXPECT_GT(Vector3::Dot(facing, (rim - view->transform()->position()).normalized()), 0.999f) << "turned to the rim";
    w.StepSeconds(1.2f);
    EXPECT_LT(Vector3::Distance(view->transform()->position(), hotspots->GetChild(2)->position()), 1e-4f);
    EXPECT_FLOAT_EQ(w.In([] { return Camera::main()->fieldOfView; }), 45.0f);
}

}  // namespace
}  // namespace cs::test
