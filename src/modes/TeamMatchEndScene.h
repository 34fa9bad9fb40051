#pragma once
// The stage of the season-end card: the player's two characters stand in front of the camera and
// cheer after a good season, with fireworks after a perfect one.
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

class Player;
class Renderer;

class TeamMatchEndScene : public SingletonScript<TeamMatchEndScene> {
    CS_COMPONENT(TeamMatchEndScene, SingletonScript<TeamMatchEndScene>)
public:
    static void Describe(Fields<TeamMatchEndScene>& f);

    Ref<Transform> cameraView, cameraView2;
    Ref<Transform> leftPlayerTrans, rightPlayerTrans;
    /// Inactive in content; switched on after a perfect season.
    Ref<GameObject> fireworksGO;
    Ref<Player> mainPlayer, otherPlayer;

    void Awake() override { Hide(); }
    /// Stands the two figures up for the wins of the series just ended.
    void Show();
    void Hide();

private:
    Player* StandFigure(Transform* at, int characterID);
    /// Takes the match's players out of the picture (the stage stands in front of the court), or
    /// gives them back the parts it took.
    void HideMatchPlayers();
    void ShowMatchPlayers();

    std::vector<Ref<Renderer>> hiddenMatchParts;
    Routine WinPoseHelper(Ref<Player> figure, int wins);
};

}  // namespace cs
