/*
 * Checks the court's geometry against a loaded court scene: what a shot from a spot counts as,
 * which named views and places can be found, where random positions fall, and which court is the
 * current one. The tests share a fixture that builds a new CourtWorld for each of them, and they
 * assert that it loaded before they touch the court. Team 0 attacks the half with positive x and
 * team 1 the half with negative x, which is what the expected values rest on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/Court.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

// A standing player's capsule: 6 tall, radius 1, as the player's controller is.
ShotPlacement PlacementAt(float x, float z, int team) {
    // With its centre at y 3, a capsule 6 tall stands on the floor at y 0.
    const Vector3 centre{x, 3.0f, z};
    // The two ends lie 6 above and below the centre, at y 9 and y -3, so the span passed in
    // crosses the floor.
    return Court::GetPlacement(centre + Vector3{0, 6, 0}, centre - Vector3{0, 6, 0}, 1.0f, team);
}

class CourtDescriptor : public ::testing::Test {
protected:
    CourtWorld world;
};

TEST_F(CourtDescriptor, PlacementsForBothTeamsOnTheRealFloor) {
    ASSERT_TRUE(world.ok());
    // Mirrored spots swap the teams' answers, and x = 0 is backcourt for neither. The rows at x =
    // 44 differ only in z: 20 gives two points and 24.5 gives three.
    struct Case {
        float x, z;
        ShotPlacement team0, team1;
    };
    const Case cases[] = {
        {0, 0, ShotPlacement::ThreePointer, ShotPlacement::ThreePointer},    // centre line, both teams
        {0, 20, ShotPlacement::ThreePointer, ShotPlacement::ThreePointer},
        {40, 0, ShotPlacement::TwoPointer, ShotPlacement::Backcourt},        // under the right basket
        {30, 10, ShotPlacement::TwoPointer, ShotPlacement::Backcourt},
        {44, 20, ShotPlacement::TwoPointer, ShotPlacement::Backcourt},       // right corner inside the arc
        {-40, 0, ShotPlacement::Backcourt, ShotPlacement::TwoPointer},       // under the left basket
        {-30, -10, ShotPlacement::Backcourt, ShotPlacement::TwoPointer},
        {15, 0, ShotPlacement::ThreePointer, ShotPlacement::Backcourt},      // right half beyond the arc
        {-15, 5, ShotPlacement::Backcourt, ShotPlacement::ThreePointer},
        {44, 24.5f, ShotPlacement::ThreePointer, ShotPlacement::Backcourt},  // right corner beyond the arc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " z=" << c.z);
        EXPECT_EQ(PlacementAt(c.x, c.z, 0), c.team0);
        EXPECT_EQ(PlacementAt(c.x, c.z, 1), c.team1);
    }
    // Repeats three spots of the table as points, with 1.0f standing for team 0's side.
    EXPECT_EQ(Court::CalculateShotWorth({40, 0, 0}, 1.0f), 2);
    EXPECT_EQ(Court::CalculateShotWorth({15, 0, 0}, 1.0f), 3);
    EXPECT_EQ(Court::CalculateShotWorth({-40, 0, 0}, 1.0f), 3);  // team 0's backcourt is worth 3
}

TEST_F(CourtDescriptor, NamedViewsAndLocationsAndTheirMisses) {
    ASSERT_TRUE(world.ok());
    Court* court = Court::current();
    ASSERT_NE(court, nullptr);
    // Centred on the origin, these sizes put the edges at x ±50 and z ±25, the limits the position
    // test counts on.
    EXPECT_EQ(court->width, 100.0f);
    EXPECT_EQ(court->depth, 50.0f);
    for (const char* v : {"Main", "Main Alt", "Replay View", "Title View", "Arcade View", "Missions View",
                          "Customize View", "Start Title View", "Start Title 2 View", "Start Title 3 View", "Hotspots"})
        EXPECT_NE(court->CameraView(v), nullptr) << v;
    for (const char* l : {"Hotspots", "Hotspots (Hard)", "Free Throw Transform", "Title Character Transform",
                          "Customize Transform", "Around The World Hotspots", "Around The World/1", "Shootout/1",
                          "Shootout/2"})
        EXPECT_NE(court->Location(l), nullptr) << l;
    // Zero before the lookup proves that the single line counted below comes from this miss.
    EXPECT_EQ(world.log().Count("No camera view named: Nowhere"), 0);
    EXPECT_EQ(court->CameraView("Nowhere"), nullptr);
    EXPECT_EQ(court->Location("Nowhere"), nullptr);
    EXPECT_EQ(world.log().Count("No camera view named: Nowhere"), 1);
    EXPECT_EQ(world.log().Count("No location named: Nowhere"), 1);
    // The floor colour was recorded when the court started.
    EXPECT_GT(court->SurfaceColor().a, 0.0f);
}

TEST_F(CourtDescriptor, RandomPositionsStayInTheAttackedHalfAndOffTheBaselineWhenSensible) {
    ASSERT_TRUE(world.ok());
    float widest = 0.0f;
    // The positions are random, so the bounds are tried on 400 draws for each team.
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = Court::RandomPosition(1, true);
        EXPECT_LE(p.x, -20.0f);
        EXPECT_GE(p.x, -50.0f);
        EXPECT_LE(std::fabs(p.z), 20.0f);
        // A draw at z 5 must not go past x -40. One at z 15 may, and x -45 there brings widest
        // down to -45.
        if (std::fabs(p.z) < 12.5f) EXPECT_GE(p.x, -40.0f) << "middle lane points stay 10 off the baseline";
        else widest = std::min(widest, p.x);
        const Vector3 q = Court::RandomPosition(0, false);
        EXPECT_GE(q.x, 20.0f);
        EXPECT_LE(q.x, 50.0f);
    }
    // widest starts at 0, so this needs at least one draw beyond -40 outside the middle lane.
    EXPECT_LT(widest, -40.0f) << "outside the middle lane points may reach the baseline";
    // A margin of 2 brings x 80 to 50 - 2 = 48 and z -40 to -25 + 2 = -23; the height is left
    // alone.
    const Vector3 clamped = Court::ConstrainToCourt({80, 3, -40}, 2.0f);
    EXPECT_EQ(clamped.x, 48.0f);
    EXPECT_EQ(clamped.y, 3.0f);
    EXPECT_EQ(clamped.z, -23.0f);
}

TEST_F(CourtDescriptor, DisablingAnOlderCourtLeavesNoCurrentCourt) {
    ASSERT_TRUE(world.ok());
    Court* first = Court::current();
    GameObject* second = GameObject::Create("Second Court");
    second->AddComponent<Court>();
    // Adding the second court is enough to displace the first as the current one.
    EXPECT_NE(Court::current(), first);
    first->gameObject()->SetActive(false);
    // The second court is still active here, yet disabling the first clears the current court.
    EXPECT_EQ(Court::current(), nullptr);
}

}  // namespace
}  // namespace cs::test
