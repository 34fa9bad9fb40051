// The game manager's start side: the court scene's start-up, launch, the new-game sequence, the
// presentation that opens a game, the jump ball, the online wait, the countdown and the start of play.
#include "foundation/CloudPrefs.h"
#include "foundation/Utilityx.h"
#include "menus/Boombox.h"
#include "menus/EndGameScreen.h"
#include "menus/PauseScreen.h"
#include "menus/PostGameScreen.h"
#include "modes/DailyChallengeManager.h"
#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameState.h"
#include "modes/HORSEGameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "modes/TeamMatchManager.h"
#include "modes/TutorialManager.h"
#include "modes/VSScreen.h"
#include "online/AdManager.h"
#include "online/MultiplayerManager.h"
#include "online/QZVAnalytics.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "presentation/GameCamera.h"
#include "presentation/MusicManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BackButton.h"
#include "ui/CountdownUI.h"
#include "ui/DunkBarUI.h"
#include "ui/Fader.h"
#include "ui/FloatingPlayerName.h"
#include "ui/StartGameUI.h"
#include "ui/Swiper.h"
#include "ui/UIManager.h"

namespace cs {

namespace {
// An index past the end gives null, so the jump ball can ask for slots 0 to 3 of a smaller roster.
Player* StartingPlayerAt(const std::vector<Ref<Player>>& players, size_t index) {
    return index < players.size() ? players[index].get() : nullptr;
}

// Without a camera the answer is no, so a wait on this ends instead of holding up the game.
bool CameraPanningForNewGame() {
    GameCamera* cam = OptionalSingleton<GameCamera>();
    return cam && cam->panningForNewGame;
}
}  // namespace

void GameManager::Start() { StartRoutine("StartupHelper", StartupHelper()); }

Routine GameManager::StartupHelper() {
    // Without autoLaunch neither the court is loaded nor Launch called from here.
    if (!autoLaunch) co_return;
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    int team = series ? series->NextOpponent() : -1;
    if (series && team == -1) {
        // A finished series has no next court to load: start a fresh one, as the pre-match screen does.
        Log::Info("next opponent is not available, resetting");
        series->Reset();
        team = series->NextOpponent();
    }
    // Loaded additively, so the scene that holds this manager stays. The load is awaited because
    // Launch sets up the court, the ball pool and the other objects of the game at once.
    AsyncOperation load = SceneManager::Get().LoadSceneAsync("Court-" + std::to_string(team), LoadSceneMode::Additive);
    co_await load;
    // An overlay of 0.99 or more is left as it is, and the wipe from black is then skipped too.
    if (Fader* fader = OptionalSingleton<Fader>(); fader && fader->BlackOverlay() < 0.99f) {
        fader->Hide();
        if (Swiper* swiper = OptionalSingleton<Swiper>()) swiper->SwipeFromBlack();
    }
    if (Boombox* boombox = OptionalSingleton<Boombox>()) boombox->gameObject()->SetActive(false);
    // Only the title scene carries a back button; asked quietly, as a court scene has none.
    if (BackButton* back = ::cs::FindObjectOfType<BackButton>()) back->gameObject()->SetActive(false);
    Launch();
}

void GameManager::Launch() {
    int saved = CloudPrefs::GetInt("GameType", 0);
    // Checked before the cast, so no later comparison or switch meets a value outside the known
    // types.
    if (!IsKnownGameType(saved)) {
        Log::Warning("Saved GameType " + std::to_string(saved) + " is not a game type; playing Arcade");
        saved = 0;
    }
    const GameType gt = static_cast<GameType>(saved);
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    const int played = series ? series->GetMatchesPlayed() : 0;
    // Each match of a series sets the difficulty by the number already played. Other modes leave
    // it alone; CoinsForScore reads it for arcade games only.
    if (gt == GameType::Arcade) difficulty = TeamMatchManager::DifficultyForMatch(played);
    // The match number counts from one: with 2 matches played the event says TeamMatchNum3.
    // Outside arcade it says TeamMatchNum-1.
    QZVAnalytics::TrackEvent(
        "Game Start", {{"GameType", GameTypeValue(gt)},
                       {"TeamMatchNum", "TeamMatchNum" + std::to_string(gt == GameType::Arcade ? played + 1 : -1)}});
    // Must be set before NewGame: the setup reads the flag to add the opponent's ball to the pool,
    // and CountdownRule reads it to decide who starts the countdown.
    if (MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>())
        online->multiplayerGame =
            gt == GameType::HotspotsMP || gt == GameType::AroundTheWorldMP || gt == GameType::ShootoutMP;
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayMusic();
    NewGame(gt, true, true);
}

void GameManager::MultiplayerGameStart(GameType gt) {
    // An unknown type returns before anything is touched, so a game already running goes on.
    if (!IsKnownGameType(static_cast<int>(gt))) {
        Log::Warning("MultiplayerGameStart with an unknown game type was dropped");
        return;
    }
    Log::Info("GM Multiplayer game start");
    GameState::i()->GameType = gt;
    NewGame(gt, false, true);
}

void GameManager::Rematch() { NewGame(GameState::i()->GameType, false, true); }

// Every start comes through here: launch, online start, rematch, retry and replay. The state is
// reset and the old game cleared within this call; the rest runs over many frames in
// NewGameHelper.
void GameManager::NewGame(GameType gt, bool firstGame, bool fade) {
    GameState* gs = GameState::i();
    gs->GameType = gt;
    gs->CurrentState = GameState::State::Playing;
    // A retry or replay from the pause screen comes mid-play: the start sequence is no play, and
    // game time waits for BeginPlay.
    gs->GameActive = false;
    paused = false;
    // Clearing the flag alone would let a waiting PauseHelper wake up, bring back its remembered
    // time scale and show the controls during the opening. Stopped, it no longer restores the
    // scale, so the next line does.
    StopRoutine("PauseHelper");
    Time::timeScale = 1.0f;
    // CoinsForScore adds this sum to the reward, so coins left over from the last game would be
    // paid twice.
    gs->CoinsEarned = 0;
    if (PauseScreen* pause = PauseScreen::Current()) pause->Hide();
    gameTime = 0.0f;
    if (!Utilityx::FirstLaunch()) AdManager::CacheInterstitial();
    // Has to come before the new sequence: its setup has the roster start afresh, and the clearing
    // needs the lists of the old game.
    StopOldGame();
    StartRoutine("NewGameHelper", NewGameHelper(firstGame, fade));
}

// A new game may come at any moment of the last one (its start, a dunk, a hand-over, its end):
// nothing of that game keeps running, and players the roster would leave behind go.
void GameManager::StopOldGame() {
    StopGameRoutines();
    // StopForQuit calls StopGameRoutines from inside QuitHelper, so that routine is stopped by its
    // own name here. Left running, it would bring up the title over the new game. ReplayHelper is
    // not stopped, as it may be the very caller of NewGame.
    StopRoutine("QuitHelper");
    RemoveOtherPlayers();
}

// Every player of the last game but its main one (the roster's new game or the title's launch
// destroys that one): those its setup made and those added during play, as the practice bots.
void GameManager::RemoveOtherPlayers() {
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    // The two lists are joined in a copy: the one kept at setup and the one of the moment, which
    // also has the players added later. Destroying then does not walk the live list.
    std::vector<Ref<Player>> players = previousPlayers_;
    players.insert(players.end(), gs->Players.begin(), gs->Players.end());
    for (const Ref<Player>& r : players)
        if (Player* p = r.get(); p && p != main) Destroy(p->gameObject());
    previousPlayers_.clear();
}

// The order counts: court and roster come first because everything after them reads the new
// players, then the controller, the balls and the UI, and last the mode's own manager, which finds
// all of that ready.
void GameManager::NewGameSetup(bool firstGame) {
    GameState* gs = GameState::i();
    const GameType type = gs->GameType;
    if (EndGameScreen* end = EndGameScreen::Current()) end->Hide();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->NewGame();
    if (PlayerManager* roster = OptionalSingleton<PlayerManager>()) roster->NewGame();
    // Kept for RemoveOtherPlayers, which needs the players of this setup even if the live list has
    // changed by then.
    previousPlayers_ = gs->Players;
    // No presentation places the one-on-one pair, and two players made on one spot cannot move apart.
    if (type == GameType::ArcadeOneOnOne)
        for (const Ref<Player>& r : gs->Players)
            if (Player* p = r.get()) p->transform()->SetPositionAndRotation(p->GetCenterCourtPos(), p->GetCenterCourtRot());
    Player* main = gs->MainPlayer().get();
    if (Controller* controller = OptionalSingleton<Controller>()) controller->SetMainPlayer(main);
    if (DunkBarUI* bar = OptionalSingleton<DunkBarUI>()) bar->SetPlayer(main);
    if (BallManager* pool = OptionalSingleton<BallManager>()) {
        pool->ClearPool();
        CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
        // The pool is built for the balls the game will show: the player's own, or 1000 without a
        // catalogue, and online the opponent's as well. Two players with different balls thus give
        // a list of two ids.
        std::vector<int> ids{catalogue ? catalogue->SelectedBallID() : 1000};
        MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>();
        if (online && online->multiplayerGame) ids.push_back(online->opponentSelectedBall);
        pool->BuildPool(ids);
        pool->DespawnBalls();
        // The court's one-on-one ball came before the pool was rebuilt, which took it away again.
        if (type == GameType::ArcadeOneOnOne) pool->CreateBall({0.0f, 1.0f, 0.0f});
    }
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->NewGame(firstGame);
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Hide();
    // Raised once players, input and ball pool stand, but before the mode's manager starts its own
    // game.
    newGameEvent.Raise(type);
    // At most one of these branches runs. The type is passed on to the modes that also have an
    // online form, so their manager can tell which one it is.
    if (HotspotsGame()) {
        if (HotspotsGameManager* m = OptionalSingleton<HotspotsGameManager>()) m->NewGame(type);
    } else if (AroundTheWorldGame()) {
        if (AroundTheWorldGameManager* m = OptionalSingleton<AroundTheWorldGameManager>()) m->NewGame(type);
    } else if (HorseGame()) {
        if (HORSEGameManager* m = OptionalSingleton<HORSEGameManager>()) m->NewGame(type);
    } else if (ShootoutGame()) {
        if (ShootoutGameManager* m = OptionalSingleton<ShootoutGameManager>()) m->NewGame(type);
    } else if (TutorialGame()) {
        if (TutorialManager* m = OptionalSingleton<TutorialManager>()) m->RunTutorial();
    } else if (ChallengeGame()) {
        if (DailyChallengeManager* m = OptionalSingleton<DailyChallengeManager>()) m->NewGame();
    }
    if (!ArcadeGame())
        if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->Show(type);
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) {
        // For most types this only sets the default, as the camera's own NewGame or the versus
        // screen follows in PresentationHelper. The tutorial gets neither, hence the direct SetFOV
        // below.
        cam->defaultFOV = HotspotsGame() || AroundTheWorldGame() || ShootoutGame() ? aroundTheWorldFOV : mainFOV;
        // The tutorial's camera took up the player above, at the view it had: it follows at this one.
        if (TutorialGame()) cam->SetFOV(cam->defaultFOV);
    }
}

// The whole opening in order: setup, presentation, the mode's own opening, countdown, play. Each
// step is awaited, so the court stays off and the clock stands still until BeginPlay.
Routine GameManager::NewGameHelper(bool firstGame, bool fade) {
    (void)fade;
    NewGameSetup(firstGame);
    co_await NextFrame();
    co_await StartRoutine(PresentationHelper(firstGame));
    const GameType type = GameState::i()->GameType;
    co_await StartRoutine(OpeningHelper(type));
    // An online Shootout whose start was never agreed has quit instead.
    if (type == GameType::ShootoutMP && !MatchAgreed()) co_return;
    // This only sees a countdown that is already running, so the opening has to start it before it
    // returns. Types without one pass straight through.
    co_await WaitWhile([this] { return CountingDown(); });
    BeginPlay(type);
}

// Versus types open with the banner and the versus screen, the others with the camera's new-game
// move, and the tutorial with neither. All of them then share the wait for the pan and the half
// second.
Routine GameManager::PresentationHelper(bool firstGame) {
    const GameType type = GameState::i()->GameType;
    if (VersusType(type))
        co_await StartRoutine(VersusHelper(firstGame));
    else if (type != GameType::Tutorial)
        if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->NewGame(firstGame);
    co_await WaitWhile(CameraPanningForNewGame);
    // Started but not awaited: its 0.2 seconds run within the 0.5 below, so with no pan under way
    // the racks are filled before play begins.
    if (type == GameType::Practice) StartRoutine("FillRackHelper", FillRackHelper());
    co_await WaitForSeconds(0.5f);
}

Routine GameManager::VersusHelper(bool firstGame) {
    const GameType type = GameState::i()->GameType;
    PostGameScreen* post = PostGameScreen::Current();
    // Without a post-game screen there is no view to take up, and the camera keeps its place while
    // the banner shows.
    Ref<Transform> view = post ? post->startGameViewTransform.get() : nullptr;
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    if (roster) roster->HidePlayers();
    StartGameUI* banner = StartGameUI::i();
    if (banner) banner->Show();
    GameCamera* cam = OptionalSingleton<GameCamera>();
    if (cam) cam->SetState(GameCamera::State::Idle, true);
    if (Camera* main = Camera::main()) {
        main->fieldOfView = 42.0f;
        // The rig takes the view: the camera inside keeps its place in the rig, or every later pose of
        // the rig would carry the view's offset.
        Transform* placed = cam ? cam->transform() : main->transform();
        if (Transform* v = view.get()) placed->SetPositionAndRotation(v->position(), v->rotation());
    }
    // The banner stands for this long with the players hidden. Afterwards the singletons are asked
    // for again rather than kept across the wait.
    co_await WaitForSeconds(3.2f);
    if (StartGameUI* b = StartGameUI::i()) b->Hide();
    // Done before the check for the prefab, so a game without a versus screen still gets its
    // players back and goes on to its opening.
    if (PlayerManager* r = OptionalSingleton<PlayerManager>()) r->ShowPlayers();
    VSScreen* prefab = vsScreenPrefab.get();
    if (!prefab) {
        Log::Error("The game manager has no versus screen to open this game with");
        co_return;
    }
    VSScreen* vs = ::cs::Instantiate(prefab);
    // Awaited, so the jump ball or countdown does not start while the versus screen is still
    // running.
    if (vs) co_await vs->Show(type, firstGame);
}

// Types not listed, practice and the tutorial among them, have no opening of their own and go on
// to BeginPlay.
Routine GameManager::OpeningHelper(GameType type) {
    switch (type) {
        case GameType::Arcade:
            // The court is turned on only after this returns, so the clock does not run during the
            // jump ball.
            co_await StartRoutine("JumpBallHelper", JumpBallHelper());
            break;
        case GameType::Hotspots:
            // The explanation is awaited first, so the countdown does not run underneath it.
            if (HotspotsGameManager* m = OptionalSingleton<HotspotsGameManager>()) co_await m->TutorialHelper();
            CountdownRule();
            break;
        case GameType::HotspotsMP:
        case GameType::AroundTheWorldMP:
        case GameType::ShootoutMP:
            co_await StartRoutine(OnlineOpeningHelper(type));
            break;
        default:
            break;
    }
}

bool GameManager::MatchAgreed() const {
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    // Without a multiplayer manager nothing can be agreed, so this is false.
    return online && online->MatchReady();
}

// Three steps: both starting players finish their walk-in, this device reports in with BeginMatch,
// then the start waits for the agreement. Shootout limits that last wait and the other modes do
// not.
Routine GameManager::OnlineOpeningHelper(GameType type) {
    // Only a locked agent among the first two players holds this up; a missing player or one
    // without an agent counts as done.
    co_await WaitUntil([] {
        const std::vector<Ref<Player>>& ps = GameState::i()->Players;
        for (size_t i = 0; i < 2; ++i)
            if (Player* p = StartingPlayerAt(ps, i); p && p->GetPlayerAgent() && p->GetPlayerAgent()->Locked()) return false;
        return true;
    });
    if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->BeginMatch();
    if (type != GameType::ShootoutMP) {
        co_await WaitUntil([this] { return MatchAgreed(); });
        CountdownRule();
        co_return;
    }
    // Shootout gives up after 8 seconds of game time, about 480 frames at 60 a second. Agreement
    // is tested ahead of the limit, so one that arrives in the last frame still starts the game.
    for (float waited = 0.0f; !MatchAgreed(); waited += Time::deltaTime) {
        if (waited > 8.0f) {
            if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->LeaveMatch();
            // Quit only starts its routine. NewGameHelper carries on after this return and relies
            // on its own MatchAgreed check to keep from beginning play.
            Quit();
            co_return;
        }
        co_await NextFrame();
    }
    // Called directly and not through CountdownRule: in Shootout each device starts its own
    // countdown once the match is agreed.
    StartCountdown();
}

void GameManager::CountdownRule() {
    MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>();
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    // Offline the countdown always starts here. In an online game only the server starts it; a
    // device that is not the server, or has no multiplayer manager, does nothing.
    if (!(online && online->multiplayerGame) || (match && match->isServer)) StartCountdown();
}

void GameManager::StartCountdown() {
    if (CountdownUI* countdown = OptionalSingleton<CountdownUI>()) countdown->Countdown();
}

bool GameManager::CountingDown() const { return CountdownUI::countingDown; }

// The counterpart of StopAndSaveTheEnd: it turns on again what the end, a quit or NewGame had
// turned off.
void GameManager::BeginPlay(GameType type) {
    GameState* gs = GameState::i();
    gs->GameActive = true;
    if (CourtManager* court = OptionalSingleton<CourtManager>()) {
        // Until the court is on, EndGame and CanPause both refuse, so a game can be neither ended
        // nor paused during its opening.
        court->SetGameOn(true);
        court->SetGameClockActive(true);
    }
    if (Controller* controller = OptionalSingleton<Controller>()) controller->SetAcceptsInput(true);
    if (UIManager* ui = OptionalSingleton<UIManager>()) {
        // These two online modes begin with the header only and the tutorial with neither. Online
        // Shootout gets the controls like the offline modes.
        if (type == GameType::AroundTheWorldMP || type == GameType::HotspotsMP)
            ui->ShowHeader();
        else if (type != GameType::Tutorial)
            ui->ShowControls();
    }
    if (ArcadeGame())
        if (GameCamera* cam = OptionalSingleton<GameCamera>()) {
            // The player is set before the state that follows it, so the camera does not start out
            // after the last game's player.
            cam->FollowingPlayer = gs->MainPlayer();
            cam->SetState(GameCamera::State::FollowingPlayer, false);
        }
}

// Slots 1 and 3 jump while 0 or 2, drawn at random, receives the ball. The waits add up to 0.2 +
// 0.3 + 0.4 + 0.5 = 1.4 seconds. The list is copied and the references are checked again after
// each wait, as players may go in between.
Routine GameManager::JumpBallHelper() {
    const std::vector<Ref<Player>> players = GameState::i()->Players;
    const Ref<Player> jumpers[] = {StartingPlayerAt(players, 1), StartingPlayerAt(players, 3)};
    Ref<Player> receiver = StartingPlayerAt(players, Random::Range(0, 2) == 0 ? 0 : 2);
    if (FloatingPlayerName* name = FloatingPlayerName::i())
        if (Player* main = GameState::i()->MainPlayer().get()) name->Show(main, 1.6f);
    co_await WaitForSeconds(0.2f);
    BallManager* pool = OptionalSingleton<BallManager>();
    Ref<Ball> ball = pool ? pool->MainBall() : nullptr;
    if (Ball* b = ball.get()) b->ThrowUpInArcadeGame();
    co_await WaitForSeconds(0.3f);
    // The side turns the direction: a CourtSide of -1 makes it left instead of right.
    for (const Ref<Player>& j : jumpers)
        if (Player* p = j.get()) p->JumpBall(Vector3::right() * p->CourtSide());
    co_await WaitForSeconds(0.4f);
    // The drawn slot may be empty or its player gone. With a roster of two, a draw of slot 2 gives
    // null and the ball goes to slot 0 instead.
    if (!receiver) receiver = StartingPlayerAt(players, 0) ? StartingPlayerAt(players, 0) : StartingPlayerAt(players, 2);
    if (Ball* b = ball.get(); b && receiver) b->FlyTowardsPlayer(receiver.get());
    co_await WaitForSeconds(0.5f);
    // Only now, with the ball on its way for half a second, are players free to move and bots
    // allowed to think; earlier they could break up the jump.
    for (const Ref<Player>& r : players) {
        Player* p = r.get();
        if (!p) continue;
        p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
        if (Bot* bot = p->GetComponent<Bot>()) bot->StartThinking();
    }
    // Without any receiver the active team stays as the court had it.
    if (CourtManager* court = OptionalSingleton<CourtManager>(); court && receiver)
        court->SetActiveTeam(receiver->TeamNum());
}

Routine GameManager::FillRackHelper() {
    co_await WaitForSeconds(0.2f);
    // The caller has already waited for the pan once; this catches one that began during the 0.2
    // seconds.
    co_await WaitWhile(CameraPanningForNewGame);
    if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->FillRacks(-1);
}

}  // namespace cs
