#pragma once
// The results screen shown when a game ends: the team-match result with both scores and team logos,
// the Hotspots score with its coins and the high-score celebration, or the online result with the
// rematch button. It reports the end of the game, pays the coins of single-player games and hands
// its buttons to the game manager.
#include <vector>

#include "foundation/Script.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class AudioClip;
class ParticleSystem;
class Renderer;
class TextMesh;
class UIButton;
class UIScreen;

class EndGameScreen : public Script {
    CS_COMPONENT(EndGameScreen, Script)
public:
    static void Describe(Fields<EndGameScreen>& f);
    static void Messages(MessageMap<EndGameScreen>& m);

    /// Hotspots result: "Score/Score Text" and "Coins Earned/Item".
    Ref<Transform> challengesTransform;
    /// Team-match result: "Score/Left Score", "Score/Right Score", "Result Text", "Coins Earned/Item".
    Ref<Transform> arcadeTransform;
    /// Online result: "Header/Left Score/Score Text", "Header/Right Score/Score Text" and the two "Name" labels.
    Ref<Transform> hotspotsOnlineTransform;
    /// The backdrop, shown by switching the renderers of its subtree.
    Ref<Transform> backgroundTransform;
    Ref<Renderer> leftTeamIcon, rightTeamIcon;
    /// The online header, hidden when the player looks for a new opponent.
    Ref<Transform> headerTransform;
    Ref<TextMesh> headerText;
    /// Music while the screen is up.
    std::shared_ptr<AudioClip> endScreenClip;
    Ref<UIButton> rematchButton;
    Ref<UIButton> watchReplayButton;
    Ref<TextMesh> rematchButtonText;
    /// Played once for a new Hotspots high score.
    std::vector<Ref<ParticleSystem>> wonParticles;
    Ref<UIScreen> arcadeScreen, challengesScreen, hotspotsMultiplayerScreen;

    /// From Show to Hide.
    bool Visible = false;
    /// The high-score particles have played (once per screen object).
    bool hasCelebrated = false;

    // The last result shown.
    GameType gameType = GameType::Arcade;
    EndGameType endGame = EndGameType::GameClockExpired;
    int leftScore = 0, rightScore = 0, ourScore = 0, opponentScore = 0;
    /// The coins this result pays (none online).
    int coins = 0;

    /// The enabled instance, else the one in the loaded scenes (none logs
    /// "Error: There needs to be exactly one EndGameScreen in the scene.").
    static EndGameScreen* i();
    /// The same without the log line.
    static EndGameScreen* Current();

    void OnEnable() override;
    void OnDisable() override;

    /// Saves what the result of a game pays and earns: its coins (banked for Show to count up, none
    /// online) and its achievements. The game manager calls it as the game ends, so a quit before
    /// the screen shows keeps them; Show saves them itself when nothing did.
    void SaveResult(GameType gt, int ours, int theirs);
    /// Fills and shows the result of a game.
    void Show(GameType gt, EndGameType end, int left, int right, int ours, int theirs);
    void Hide();

    void ResumeButtonPressed();
    void RetryButtonPressed();
    void ReplayButtonPressed();
    void QuitButtonPressed();
    /// After a team-match game: the season-end card once the series is over, else the map.
    void ContinueButtonPressed();
    /// Switches between the Hotspots scoreboard and the missions screen.
    void StatsButtonPressed();
    void WatchReplayPressed(UIButton* button);
    void NewOpponentButtonPressed();

    /// The opponent left the online match.
    void OpponentDisconnected();
    /// The local player asked for a rematch.
    void PlayerWantsRematch();

private:
    void ShowHotspots();
    void ShowArcade();
    void ShowOnline();
    void SetLabel(Transform* root, std::string_view path, const std::string& text);
    void SetRematch(bool accepts, const char* caption);
    static void Forward(const char* message, bool sound);
    Routine GiveCoinsHelper(int earnedCoins);
    Routine ShowReplayHelper();

    /// The coins a result pays: 200 for a team-match win, 25 for a loss or a draw, else the game
    /// manager's CoinsForScore.
    static int CoinsFor(GameType gt, int ours, int theirs);

    /// SaveResult ran for the result Show is to show.
    bool resultSaved_ = false;
    Subscription disconnected_, rematch_;
    static constexpr WorldRef<EndGameScreen> instance{};
};

}  // namespace cs
