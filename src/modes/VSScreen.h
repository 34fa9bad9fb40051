#pragma once
// The versus presentation: it opens the team-match game and the online games (the players stand on
// the versus screen, the camera pans, they walk onto the court) and shows the winner's pose at the
// end of an online game. It destroys itself when done, at a new game or when the title starts.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "platform/render/Renderer.h"

namespace cs {

class Player;

class VSScreen : public SingletonScript<VSScreen> {
    CS_COMPONENT(VSScreen, SingletonScript<VSScreen>)
public:
    static void Describe(Fields<VSScreen>& f);

    Ref<Transform> cameraView, cameraView2, straightOnCameraView;
    Ref<Transform> background;
    Ref<Transform> vsTransform;
    std::vector<Ref<Transform>> challengePlayerTransforms;
    /// The players' poses; online games use entries 0 and 2.
    std::vector<Ref<Transform>> arcadePlayerTransforms;
    std::vector<Ref<Transform>> leftBackgrounds, rightBackgrounds;
    Ref<GameObject> flagContainer;
    /// Left and right team flag.
    std::vector<Ref<Renderer>> flags;

    /// Starts the opening sequence; the handle ends when it is done.
    RoutineHandle Show(GameType type, bool firstGame);
    /// Starts the end pose of an online game.
    RoutineHandle ShowEndGame();
    /// Gives the court its colour back and destroys the screen.
    void Hide();

    /// Arcade walk-in arrival: the player takes its centre-court pose.
    static void playerAtPointCallback(Player* player);
    /// Online walk-in arrival: the player is free and faces its basket.
    static void playerAtPointCallback2(Player* player);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine ShowHelper(GameType type, bool firstGame);
    Routine ShowEndGameHelper();
    Routine AnimateFlagsOut();
    /// This device is the online server, or the game is not online.
    static bool ServerSide();
    void PlacePlayers(GameType type);
    void PlacePlayer(Player* p, size_t pose);
    void Tint(GameType type);
    void TintSide(const std::vector<Ref<Transform>>& panels, size_t flag, int teamID);
    void WalkIn(GameType type);
    static Player* WalkInFollowed(GameType type);
    void ShowNames();
    static void SetSurfaceColor(const Color& c);

    Subscription newGame_, titleLaunched_;
};

}  // namespace cs
