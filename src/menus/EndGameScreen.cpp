/*
 * Saves the outcome of a finished game, then shows it on the panel for its mode: hotspots, arcade
 * or online. Show stores the scores, fills the labels, sends the analytics event and starts the
 * routine that counts up the coins. Coins go to the wallet in two steps: SaveResult banks them at
 * once, and GiveCoinsHelper later lets the shown balance follow. The button handlers mostly pass
 * their message on to the current GameManager or lead to the next screen. Hide takes down
 * everything the results may have opened and gives the music back.
 */
#include "menus/EndGameScreen.h"

#include <string>

#include "foundation/LocalHighScoreManager.h"
#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/MissionsScreen.h"
#include "menus/Scoreboard.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchScreen.h"
#include "modes/VSScreen.h"
#include "online/AchievementManager.h"
#include "online/MultiplayerManager.h"
#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/MusicManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"
#include "ui/NumberText.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs {

CS_REGISTER_COMPONENT(EndGameScreen)

namespace {

int RoundOf(const HotspotsGameManager* h) { return h ? h->RoundNumber() : 0; }

void PlayEndGameSound(UISound sound) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(sound);
}

std::string Num(int v) { return std::to_string(v); }

// Resets the tint to white and the saturation to 1 along with the texture, so a tint or greying
// left on the material does not carry over to the new logo. A missing icon, team or material
// leaves things unchanged.
void ShowLogo(Renderer* icon, const Team* team) {
    if (!icon || !team) return;
    Material* m = icon->material();
    if (!m) return;
    m->SetMainTexture(team->logoTex);
    m->SetColor("_Color", Color::white());
    m->SetFloat("_Saturation", 1.0f);
}

}  // namespace

void EndGameScreen::Describe(Fields<EndGameScreen>& f) {
    f.Add("challengesTransform", &EndGameScreen::challengesTransform)
        .Add("arcadeTransform", &EndGameScreen::arcadeTransform)
        .Add("hotspotsOnlineTransform", &EndGameScreen::hotspotsOnlineTransform)
        .Add("backgroundTransform", &EndGameScreen::backgroundTransform)
        .Add("leftTeamIcon", &EndGameScreen::leftTeamIcon)
        .Add("rightTeamIcon", &EndGameScreen::rightTeamIcon)
        .Add("headerTransform", &EndGameScreen::headerTransform)
        .Add("headerText", &EndGameScreen::headerText)
        .Add("endScreenClip", &EndGameScreen::endScreenClip)
        .Add("rematchButton", &EndGameScreen::rematchButton)
        .Add("watchReplayButton", &EndGameScreen::watchReplayButton)
        .Add("rematchButtonText", &EndGameScreen::rematchButtonText)
        .Add("wonParticles", &EndGameScreen::wonParticles)
        .Add("arcadeScreen", &EndGameScreen::arcadeScreen)
        .Add("challengesScreen", &EndGameScreen::challengesScreen)
        .Add("hotspotsMultiplayerScreen", &EndGameScreen::hotspotsMultiplayerScreen);
}

void EndGameScreen::Messages(MessageMap<EndGameScreen>& m) {
    m.On<&EndGameScreen::ResumeButtonPressed>("ResumeButtonPressed")
        .On<&EndGameScreen::RetryButtonPressed>("RetryButtonPressed")
        .On<&EndGameScreen::ReplayButtonPressed>("ReplayButtonPressed")
        .On<&EndGameScreen::QuitButtonPressed>("QuitButtonPressed")
        .On<&EndGameScreen::ContinueButtonPressed>("ContinueButtonPressed")
        .On<&EndGameScreen::StatsButtonPressed>("StatsButtonPressed")
        .On<&EndGameScreen::WatchReplayPressed>("WatchReplayPressed")
        .On<&EndGameScreen::NewOpponentButtonPressed>("NewOpponentButtonPressed");
}

// Returns the cached screen, or searches the scene once the cache is empty and keeps what it
// finds. Gives null without a log line, which suits callers that can do without the screen; i() is
// the same lookup with an error logged.
EndGameScreen* EndGameScreen::Current() {
    if (EndGameScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<EndGameScreen>();
    return instance.get();
}

EndGameScreen* EndGameScreen::i() {
    EndGameScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one EndGameScreen in the scene.");
    return found;
}

void EndGameScreen::OnEnable() {
    instance = this;
    // The handlers capture this, so the subscriptions are held in members and last only while the
    // screen is enabled; OnDisable replaces them with empty ones.
    disconnected_ = Subscription(MultiplayerManager::opponentDisconnectedEvent, [this] { OpponentDisconnected(); });
    rematch_ = Subscription(MultiplayerManager::playerWantsRematchEvent, [this] { PlayerWantsRematch(); });
}

void EndGameScreen::OnDisable() {
    // Clears the shared pointer only if it still names this screen, so another screen enabled in
    // the meantime keeps its place.
    if (instance.get() == this) instance = nullptr;
    disconnected_ = {};
    rematch_ = {};
}

// The path is looked up below root. If the root, the child or its TextMesh is absent, the label is
// skipped, so a scene may leave labels out.
void EndGameScreen::SetLabel(Transform* root, std::string_view path, const std::string& text) {
    Transform* t = root ? root->Find(path) : nullptr;
    if (TextMesh* label = t ? t->gameObject()->GetComponent<TextMesh>() : nullptr) label->SetText(text);
}

// Coins earned by a result. Arcade pays a flat 200 for a win and 25 otherwise, and a tie is no
// win: 21 to 21 pays 25. In other modes the current GameManager turns our score into coins, and
// without one the result is 0. SaveResult banks this amount and Show displays it, so both must
// pass the same scores.
int EndGameScreen::CoinsFor(GameType gt, int ours, int theirs) {
    if (gt == GameType::Arcade) return theirs < ours ? 200 : 25;
    GameManager* game = GameManager::Current();
    return game ? game->CoinsForScore(ours) : 0;
}

void EndGameScreen::SaveResult(GameType gt, int ours, int theirs) {
    // Tells Show that this game is already banked, so that a save made before the screen opens is
    // not paid twice.
    resultSaved_ = true;
    // Lives until the function returns, so the achievement reports and the coin save below all
    // fall within its lifetime, also on the early return.
    PlayerPrefs::Batch whole;
    if (gt == GameType::Hotspots) {
        // The two marks are tested separately: a score of 600 reports both, and 300 reports only
        // the 250 one.
        if (ours >= 500) AchievementManager::ReportAchievement("500_IN_HOTSPOTS", 100);
        if (ours >= 250) AchievementManager::ReportAchievement("250_IN_HOTSPOTS", 100);
    } else if (gt == GameType::Arcade && theirs < ours) {
        AchievementManager::ReportAchievement("WIN_TEAM_MATCH", 100);
    }
    // Online games can report achievements but earn no coins; GiveCoinsHelper makes the same test,
    // so nothing is paid out that was not banked.
    if (GameState::MultiplayerGame()) return;
    // Bank saves the coins now but keeps them out of the shown balance, so the player sees them
    // arrive on the results screen.
    if (CurrencyManager* wallet = OptionalSingleton<CurrencyManager>()) wallet->Bank(CoinsFor(gt, ours, theirs));
}

void EndGameScreen::Show(GameType gt, EndGameType end, int left, int right, int ours, int theirs) {
    // Saves only if SaveResult has not already run for this game. The flag is then cleared so that
    // the next game is saved too.
    if (!resultSaved_) SaveResult(gt, ours, theirs);
    resultSaved_ = false;
    gameType = gt;
    endGame = end;
    leftScore = left;
    rightScore = right;
    ourScore = ours;
    opponentScore = theirs;
    // Set before the panels are filled, because ShowHotspots and ShowArcade print this value.
    coins = CoinsFor(gt, ours, theirs);
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayTrack(endScreenClip);
    // Turned on for every mode first; ShowOnline turns it off again for its own panel.
    if (Transform* backdrop = backgroundTransform.get()) Utilityx::SetVisibility(backdrop, true);
    // Hotspots and arcade are picked by game type before the multiplayer test, so the online panel
    // appears only for the other types.
    if (gt == GameType::Hotspots)
        ShowHotspots();
    else if (gt == GameType::Arcade)
        ShowArcade();
    else if (GameState::MultiplayerGame())
        ShowOnline();
    // Set after the panels are up. The opponent events and the missions check in Hide depend on
    // this flag.
    Visible = true;
    StartRoutine("GiveCoinsHelper", GiveCoinsHelper(coins));
}

void EndGameScreen::ShowHotspots() {
    if (UIScreen* panel = challengesScreen.get()) panel->Show();
    SetLabel(challengesTransform.get(), "Score/Score Text", NumberText::N0(leftScore));
    SetLabel(challengesTransform.get(), "Coins Earned/Item", NumberText::N0(coins));
    if (Scoreboard* board = Scoreboard::Current()) board->Show();
    const Player* main = GameState::i()->MainPlayer().get();
    // Takes a pointer to one of Player's stat getters and gives its value as text, or "0" when
    // there is no main player, so the event has every field either way.
    auto count = [main](int (Player::*stat)() const) { return Num(main ? (main->*stat)() : 0); };
    QZVAnalytics::TrackEvent("Hotspots End", {{"Score", Num(ourScore)},
                                              {"Round Number", "Round" + Num(RoundOf(OptionalSingleton<HotspotsGameManager>()))},
                                              {"Shots", count(&Player::ShotsMade)},
                                              {"Shots Attempted", count(&Player::ShotsAttempted)},
                                              {"Shots 3pt", count(&Player::ShotsMade3Pt)},
                                              {"Shots Attempted 3pt", count(&Player::ShotsAttempted3Pt)},
                                              {"Dunks", count(&Player::Dunks)},
                                              {"Dunks Attempted", count(&Player::DunksAttempted)}});
    LocalHighScoreManager* scores = OptionalSingleton<LocalHighScoreManager>();
    // A game that scored nothing sets no record, even on an empty table.
    if (ourScore > 0 && scores && scores->ScoreIsHighScore(ourScore, "HOTSPOTS_SCORE") && !hasCelebrated) {
        for (const Ref<ParticleSystem>& p : wonParticles)
            if (ParticleSystem* live = p.get()) live->Play();
        // Keeps the particles from playing again for a later high score while this flag stays set.
        hasCelebrated = true;
    }
}

// Left and right are the scores as placed on screen, while the win is judged from ourScore and
// opponentScore. A tie reads "YOU LOST", in line with the 25 coins CoinsFor pays for it.
void EndGameScreen::ShowArcade() {
    if (UIScreen* panel = arcadeScreen.get()) panel->Show();
    Transform* root = arcadeTransform.get();
    SetLabel(root, "Score/Left Score", NumberText::N0(leftScore));
    SetLabel(root, "Score/Right Score", NumberText::N0(rightScore));
    const bool won = opponentScore < ourScore;
    SetLabel(root, "Result Text", won ? "YOU WON!" : "YOU LOST");
    SetLabel(root, "Coins Earned/Item", NumberText::N0(coins));

    const Player* main = GameState::i()->MainPlayer().get();
    auto count = [main](int (Player::*stat)() const) { return Num(main ? (main->*stat)() : 0); };
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    const std::string record = series ? Num(series->GetWins()) + " / " + Num(series->GetLosses()) : "0 / 0";
    // NextOpponent gives -1 when no opponent is left, which marks the season as over and changes
    // the event's name. ContinueButtonPressed uses the same test to pick the next screen.
    const bool seasonOver = series && series->NextOpponent() == -1;
    QZVAnalytics::TrackEvent(seasonOver ? "Team Season End" : "Team Match End",
                             {{"Score", Num(ourScore)},
                              {"AI Score", Num(opponentScore)},
                              {"Shots", count(&Player::ShotsMade)},
                              {"Shots Attempted", count(&Player::ShotsAttempted)},
                              {"Shots 3pt", count(&Player::ShotsMade3Pt)},
                              {"Shots Attempted 3pt", count(&Player::ShotsAttempted3Pt)},
                              {"Blocks", count(&Player::Blocks)},
                              {"Steals", count(&Player::Steals)},
                              {"Dunks", count(&Player::Dunks)},
                              {"Dunks Attempted", count(&Player::DunksAttempted)},
                              {"Record", record}});

    // The left logo belongs to the team of the player's selected character and the right one to
    // the opponent's team. Without a PlayerManager the right icon stays as it is.
    if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>()) {
        ShowLogo(leftTeamIcon.get(), catalogue->TeamForCharID(catalogue->SelectedCharacterID()));
        if (PlayerManager* players = OptionalSingleton<PlayerManager>())
            ShowLogo(rightTeamIcon.get(), catalogue->TeamForCharID(players->OpponentID()));
    }
}

void EndGameScreen::ShowOnline() {
    if (Transform* backdrop = backgroundTransform.get()) Utilityx::SetVisibility(backdrop, false);
    if (UIScreen* panel = hotspotsMultiplayerScreen.get()) panel->Show();
    if (UIButton* replay = watchReplayButton.get()) replay->Hide(true);
    Transform* root = hotspotsOnlineTransform.get();
    SetLabel(root, "Header/Left Score/Score Text", Num(leftScore) + " pts");
    SetLabel(root, "Header/Right Score/Score Text", Num(rightScore) + " pts");
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    const std::string them = (online ? online->opponentName : std::string()) + " Scored";
    // The server's score stands on the left, so the server reads "You Scored" there and the other
    // side reads it on the right. Without a MultiplayerManager this device counts as the server.
    const bool serving = !online || online->isServer;
    SetLabel(root, "Header/Left Score/Name", serving ? "You Scored" : them);
    SetLabel(root, "Header/Right Score/Name", serving ? them : "You Scored");
    // How the match ended comes before who won: after a quit or a lost connection the header says
    // so, whatever winType holds. If no case fits, the header keeps its earlier text.
    if (TextMesh* header = headerText.get()) {
        if (endGame == EndGameType::OpponentQuit || endGame == EndGameType::Quit)
            header->SetText("Opponent Left");
        else if (endGame == EndGameType::ConnectionLost)
            header->SetText("Connection Lost");
        else if (online && online->winType == WinType::Win)
            header->SetText("You Won!");
        else if (online && online->winType == WinType::Lose)
            header->SetText("You Lost");
        else if (online && online->winType == WinType::Draw)
            header->SetText("Draw");
    }
    const Player* main = GameState::i()->MainPlayer().get();
    QZVAnalytics::TrackEvent("Shootout End", {{"Score", Num(ourScore)},
                                              {"Their Score", Num(opponentScore)},
                                              {"Dunks", Num(main ? main->Dunks() : 0)},
                                              {"Dunks Attempted", Num(main ? main->DunksAttempted() : 0)}});
    // A rematch is offered only while the connection still stands. Later changes arrive through
    // OpponentDisconnected and PlayerWantsRematch.
    if (online && online->connected)
        SetRematch(true, "Rematch");
    else
        SetRematch(false, "Opponent Left");
    StartRoutine("ShowReplayHelper", ShowReplayHelper());
}

Routine EndGameScreen::ShowReplayHelper() { co_await WaitForSeconds(2.0f); }

// The coins were saved with the rest of the game's end; here they are counted up.
Routine EndGameScreen::GiveCoinsHelper(int earnedCoins) {
    if (GameState::MultiplayerGame()) co_return;
    CurrencyManager* wallet = OptionalSingleton<CurrencyManager>();
    if (!wallet) co_return;
    // Releasing and freezing happen with no wait between them, so no frame counts the coins early.
    // With 500 coins and 200 won, the display holds at 500 for 1.6 seconds, then climbs to 700 at
    // 200 a second, taking about one second.
    wallet->PayOut(earnedCoins);
    wallet->ShouldUpdateDisplay(false);
    co_await WaitForSeconds(1.6f);
    // Looked up again because the wallet may have gone during the wait. Without this call the
    // shown balance would stay frozen.
    if (CurrencyManager* still = OptionalSingleton<CurrencyManager>()) still->ShouldUpdateDisplay(true);
}

void EndGameScreen::Hide() {
    // The Stats button swaps the board for the missions card: the card goes with the results, or
    // the next game plays under it (no controls, no balls from the racks).
    if (Visible)
        if (MissionsScreen* missions = MissionsScreen::Exists() ? MissionsScreen::i() : nullptr; missions && missions->Visible())
            missions->Hide();
    if (Transform* backdrop = backgroundTransform.get()) Utilityx::SetVisibility(backdrop, false);
    // Hides all three panels without asking which one was shown, so it does not depend on the
    // stored game type.
    for (const Ref<UIScreen>& panel : {arcadeScreen, challengesScreen, hotspotsMultiplayerScreen})
        if (UIScreen* live = panel.get()) live->Hide();
    // Undoes the PlayTrack call made in Show.
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->RevertTrack();
    if (Scoreboard* board = Scoreboard::Current()) board->Hide();
    // Cleared last, since the missions check at the top needs to know whether the results were up.
    Visible = false;
}

// Sets the button's input and its caption together, so the text always matches whether a press
// will do anything.
void EndGameScreen::SetRematch(bool accepts, const char* caption) {
    if (UIButton* button = rematchButton.get()) button->SetAcceptsInput(accepts);
    if (TextMesh* text = rematchButtonText.get()) text->SetText(caption);
}

void EndGameScreen::OpponentDisconnected() {
    // The events can arrive while the screen is enabled but shows no results, and then the button
    // is left alone.
    if (Visible) SetRematch(false, "Opponent Left");
}

void EndGameScreen::PlayerWantsRematch() {
    // Input is turned off as well as the caption changed, so the button cannot be pressed again
    // while waiting.
    if (Visible) SetRematch(false, "Waiting On Opponent");
}

// Buttons ---------------------------------------------------------------------------------------

void EndGameScreen::Forward(const char* message, bool sound) {
    if (sound) PlayEndGameSound(UISound::MainButton);
    // The message goes to the object of the current game, which decides what it means. No receiver
    // is required, so a game without a handler ignores it, and with no game running nothing is
    // sent.
    if (GameManager* game = GameManager::Current())
        ::cs::SendMessage(game->gameObject(), message, {}, SendMessageOptions::DontRequireReceiver);
}

void EndGameScreen::ResumeButtonPressed() { Forward("ResumeButtonPressed", true); }
void EndGameScreen::RetryButtonPressed() { Forward("RetryButtonPressed", true); }
void EndGameScreen::ReplayButtonPressed() { Forward("ReplayButtonPressed", true); }
// Passes false, so the click sound is not played from here as it is for the other three.
void EndGameScreen::QuitButtonPressed() { Forward("QuitButtonPressed", false); }

void EndGameScreen::ContinueButtonPressed() {
    PlayEndGameSound(UISound::MainButton);
    // The results go away before the next screen opens, so the music, board and missions card are
    // already cleared when it shows.
    Hide();
    if (CoinUI* counter = ::cs::FindObjectOfType<CoinUI>()) counter->Hide();
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    // A finished season leads to the end card. Otherwise, also when there is no TeamMatchManager,
    // the team match screen opens for the next game.
    if (series && series->NextOpponent() == -1) {
        if (TeamMatchEndScreen* card = OptionalSingleton<TeamMatchEndScreen>()) card->Show();
    } else if (TeamMatchScreen* map = TeamMatchScreen::i()) {
        map->Show();
    }
}

// Switches between the scoreboard and the missions card, with the board's visibility as the only
// state: if the board is up it gives way to the missions, otherwise it comes back and the missions
// are hidden. With no board in the scene, each press hides the missions.
void EndGameScreen::StatsButtonPressed() {
    Scoreboard* board = Scoreboard::Current();
    MissionsScreen* missions = MissionsScreen::i();
    if (board && board->Visible()) {
        board->Hide();
        if (missions) missions->ShowFull();
        return;
    }
    if (board) board->Show();
    if (missions) missions->Hide();
}

void EndGameScreen::WatchReplayPressed(UIButton*) { PlayEndGameSound(UISound::MainButton); }

void EndGameScreen::NewOpponentButtonPressed() {
    PlayEndGameSound(UISound::MainButton);
    // Clears what belongs to the old opponent, namely the versus screen, the header and the
    // rematch button, before the search for a new one begins.
    if (VSScreen* vs = ::cs::FindObjectOfType<VSScreen>()) vs->Hide();
    if (Transform* header = headerTransform.get()) Utilityx::SetVisibility(header, false);
    if (UIButton* button = rematchButton.get()) button->Hide(true);
    if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) {
        // The old match is left before the matchmaker opens, and the search uses the game type of
        // the match just played.
        online->LeaveMatch();
        online->ShowMatchmaker(GameState::i()->GameType);
    }
}

}  // namespace cs
