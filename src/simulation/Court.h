#pragma once
// The loaded court: size, named camera views and locations, floor surface and shot geometry.
#include <string>
#include <string_view>

#include "foundation/Script.h"
#include "platform/core/Event.h"
#include "platform/core/WorldStatic.h"
#include "platform/render/Renderer.h"
#include "simulation/ShotPlacement.h"

namespace cs {

class Player;

class Court : public Script {
    CS_COMPONENT(Court, Script)
public:
    static void Describe(Fields<Court>& f);

    /// Physics layer of the two two-point regions.
    static constexpr int kTwoPointLayer = 22;

    /// Raised when a court starts, with its name.
    static inline Event<std::string> loadedCourtEvent;
    /// The enabled court, or none.
    static Court* current() { return current_.get(); }

    std::string courtName = "Court";
    float width = 100.0f;
    float depth = 50.0f;
    Ref<Transform> cameraViewsTransform;
    Ref<Transform> courtLocationsTransform;
    Ref<Renderer> surfaceRenderer;

    /// The floor colour recorded at start (transparent black without a surface).
    Color SurfaceColor() const { return surfaceColor; }
    /// The view of that name (or path) below the views parent; logs and gives null when absent.
    Transform* CameraView(std::string_view named) const;
    /// The location of that name (or path) below the locations parent; logs and gives null when absent.
    Transform* Location(std::string_view named) const;

    /// Placement of a player: his controller's capsule stretched one height up and down, for his team.
    static ShotPlacement GetPlacement(const Player* p);
    /// 0 without a player; 3 for a three-pointer or the backcourt; 2 for a two-pointer.
    static int CalculateShotWorth(const Player* p);
    /// Placement of a capsule for a team: the two-point region of the basket it attacks, its own half
    /// (backcourt) or a three-pointer (also exactly on the centre line).
    static ShotPlacement GetPlacement(const Vector3& startPos, const Vector3& endPos, float radius, int teamNum);
    /// Worth of a floor point for team 0: 2 inside a two-point region, else 3.
    static int CalculateShotWorth(const Vector3& pos, float radius);
    /// A random shooting position in the half the team attacks; sensible keeps middle-lane points off the baseline.
    static Vector3 RandomPosition(int teamNum, bool beSensible);
    /// A random run-up point for a dunk.
    static Vector3 DunkStartPosition(int teamNum);
    /// The point clamped into the court shrunk by padding on every side (y unchanged).
    static Vector3 ConstrainToCourt(const Vector3& pos, float padding);
    /// Highest a player stands, jumps or dunks above the floor: the top of the backboard (the rims
    /// hang at 10).
    static constexpr float kPlayableHeight = 15.0f;
    /// The point clamped as ConstrainToCourt does, and its height to the floor's 0 to kPlayableHeight.
    static Vector3 ConstrainToPlayableSpace(const Vector3& pos, float padding);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Transform* Lookup(Transform* parent, std::string_view named, const char* missing) const;
    static constexpr WorldRef<Court> current_{};
    Color surfaceColor{0, 0, 0, 0};
};

}  // namespace cs
