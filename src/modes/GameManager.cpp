/*
 * Connects the game manager to its surroundings: court events while it is enabled, keys and the
 * play timer in each frame, and messages by name. It also toggles the practice bots, stops the
 * routines of a running game, and answers which modes show a score or a clock. Most of these read
 * the shared GameState, so their answers change with the current game type.
 */
#include "modes/GameManager.h"

#include "foundation/DeviceManager.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "modes/DunkManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/VSScreen.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "simulation/Ball.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(GameManager)

void GameManager::Describe(Fields<GameManager>& f) {
    f.Add("practicePrefabs", &GameManager::practicePrefabs)
        .Add("onFirePrefab", &GameManager::onFirePrefab).Optional()  // nothing reads it
        .Add("mobileDunkBar", &GameManager::mobileDunkBar).Optional()  // nothing reads it
        .Add("desktopDunkBar", &GameManager::desktopDunkBar).Optional()  // nothing reads it
        .Add("vsScreenPrefab", &GameManager::vsScreenPrefab)
        .Add("titleManager", &GameManager::titleManager).Optional()  // absent in court scenes: quitting loads the title
        .Add("autoLaunch", &GameManager::autoLaunch)
        .Add("arcadeGameLength", &GameManager::arcadeGameLength)
        .Add("difficulty", &GameManager::difficulty)
        .Add("mainFOV", &GameManager::mainFOV)
        .Add("mainAltFOV", &GameManager::mainAltFOV)
        .Add("aroundTheWorldFOV", &GameManager::aroundTheWorldFOV)
        .Add("playerShootingFOV", &GameManager::playerShootingFOV)
        .Add("ballShootingFOV", &GameManager::ballShootingFOV)
        .Add("firstPersonFOV", &GameManager::firstPersonFOV)
        .Add("freeThrowsFOV", &GameManager::freeThrowsFOV);
}

// The strings are what senders use, so a method can be renamed freely here, but a changed string
// no longer matches its sender.
void GameManager::Messages(MessageMap<GameManager>& m) {
    // The title activates this object and sends "Launch" for the games it starts in place.
    m.On<&GameManager::Launch>("Launch")
        .On<&GameManager::Pause>("Pause")
        .On<&GameManager::ResumeButtonPressed>("ResumeButtonPressed")
        .On<&GameManager::RetryButtonPressed>("RetryButtonPressed")
        .On<&GameManager::ReplayButtonPressed>("ReplayButtonPressed")
        .On<&GameManager::StatsButtonPressed>("StatsButtonPressed")
        .On<&GameManager::QuitButtonPressed>("QuitButtonPressed")
        .On<&GameManager::MultiplayerGameStart>("MultiplayerGameStart")
        .On<&GameManager::AddPracticeBot>("AddPracticeBot")
        .On<&GameManager::AddPracticeBotEnemy>("AddPracticeBotEnemy");
}

GameManager* GameManager::Current() {
    if (GameManager* cached = instance.get()) {
        // Being cached is not enough: the instance counts only while its object is active in the
        // hierarchy.
        if (cached->gameObject()->activeInHierarchy()) return cached;
        // The title scene keeps its manager on an inactive object between games: no game runs.
        return ::cs::FindObjectOfType<GameManager>();
    }
    return Exists() ? i() : nullptr;
}

void GameManager::Awake() {
    if (!DeviceManager::i()) Log::Warning("The game manager needs a device manager in the scene");
}

void GameManager::OnEnable() {
    SingletonScript<GameManager>::OnEnable();
    // The callbacks capture this, so each subscription is kept in a member that OnDisable resets;
    // otherwise events would still reach a disabled manager.
    score_ = Subscription(CourtManager::scoreEvent,
                          [this](Player* p, Ball* b, int points, ShotType t) { scoreEvent(p, b, points, t); });
    miss_ = Subscription(CourtManager::missEvent,
                         [this](Player* p, Ball* b, int points, ShotType t) { missEvent(p, b, points, t); });
    block_ = Subscription(CourtManager::blockEvent, [this](Player* p, Ball* b) { blockEvent(p, b); });
    clockExpired_ = Subscription(CourtManager::gameClockExpiredEvent, [this] { gameClockExpiredEvent(); });
    alertButton_ = Subscription(Services::Get().alerts().buttonPressedEvent,
                                [this](const std::string& button) { alertButtonClickedEvent(button); });
}

void GameManager::OnDisable() {
    score_.Reset();
    miss_.Reset();
    block_.Reset();
    clockExpired_.Reset();
    alertButton_.Reset();
    // The base class comes last, the reverse of OnEnable, so the callbacks are gone before it does
    // its own part.
    SingletonScript<GameManager>::OnDisable();
}

void GameManager::StopGameRoutines() {
    // Stopped by name so that other routines on this object, such as one carrying out a quit, are
    // not cut off by this call. A new routine that belongs to a game in progress has to be added
    // to this list under the name it is started with.
    for (const char* name : {"NewGameHelper", "JumpBallHelper", "FillRackHelper", "EndGameHelper",
                             "WaitForNextScoreHelper", "ClapHelper", "TauntAfterSecondsHelper",
                             "TauntAfterDunkHelper"})
        StopRoutine(name);
    // A stopped EndGameHelper can no longer clear this itself, and while it stays true the next
    // game would count as already ending.
    endingGame = false;
    // The slow motions run on the dunk manager's own object, so the name list above does not reach
    // them.
    if (DunkManager* slowMotion = OptionalSingleton<DunkManager>()) slowMotion->StopSlowdowns();
}

// Back key, the taunt key and the clock of active play.
void GameManager::Update() {
    GameState* gs = GameState::i();
    // Outside active play or during a pause the keys are ignored and gameTime stands still.
    if (!gs->GameActive || paused) return;
    if (Input::GetKeyDown(KeyCode::Escape) && !MultiplayerGameManager::IsMultiplayerGame()) Pause();
    // GetKey holds for as long as the key is down, so Taunt is called in every such frame, unlike
    // the single call for Escape.
    if (Input::GetKey(KeyCode::Y))
        if (Player* main = gs->MainPlayer().get()) main->Taunt(-1, true);
    // The pause test is at the top, so the frame in which Escape is pressed still adds its time.
    gameTime += Time::deltaTime;
}

// Practice pays at once; every other game pays what was picked up at its end.
void GameManager::GiveCoins(int amount) {
    if (PracticeGame()) {
        // Without a currency manager a practice payment is dropped, not added to CoinsEarned.
        if (CurrencyManager* currency = OptionalSingleton<CurrencyManager>()) currency->Give(amount);
        return;
    }
    GameState::i()->CoinsEarned += amount;
}

// A toggle that goes by the main player's teammate: if there is one it is removed, otherwise a bot
// is added on team 0. Without a main player nothing happens.
void GameManager::AddPracticeBot() {
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    if (!main) return;
    if (Player* mate = main->Teammate()) {
        // The ball is let go before its holder is destroyed, so it does not stay tied to a player
        // that is gone.
        if (Ball* held = mate->HoldingBall()) held->Free();
        Destroy(mate->gameObject());
        // Clears the link at once, so the next call finds no teammate and adds a new bot.
        main->teammate = nullptr;
        return;
    }
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    Court* court = Court::current();
    Transform* spot = court ? court->Location("Free Throw Transform") : nullptr;
    if (!roster) return;
    // Without a court or its free-throw spot the bot appears at the world origin.
    Bot* bot = roster->AddBot(spot ? spot->position() : Vector3::zero(), 0, -1);
    Player* p = bot ? bot->GetPlayer() : nullptr;
    if (!p) return;
    p->gameObject()->SetName(p->gameObject()->name() + " (Teammate)");
    // The link is set both ways, and before StartThinking, so the bot already has its teammate
    // when it begins to act.
    p->teammate = main;
    main->teammate = p;
    bot->StartThinking();
}

void GameManager::AddPracticeBotEnemy() {
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    if (!roster) return;
    // Opponents are found through the roster by team number 1, the same number given to AddBot
    // below. One is removed per call, so with two on the court it takes two calls before a third
    // adds a new one.
    std::vector<Player*> enemies = roster->PlayersForTeamNum(1);
    if (!enemies.empty()) {
        Destroy(enemies.front()->gameObject());
        return;
    }
    Court* court = Court::current();
    Transform* spot = court ? court->Location("Free Throw Transform") : nullptr;
    Bot* bot = roster->AddBot(spot ? spot->position() : Vector3::zero(), 1, -1);
    Player* p = bot ? bot->GetPlayer() : nullptr;
    if (!p) return;
    p->gameObject()->SetName(p->gameObject()->name() + " (Bot)");
    bot->StartThinking();
}

bool GameManager::ModeUsesScore() {
    return HotspotsGame() || ArcadeGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesClock() {
    // Arcade is tested by the exact type here, while ModeUsesScore asks the game state's
    // ArcadeGame().
    return GameState::i()->GameType == GameType::Arcade || HotspotsGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesShotClock() { return GameState::i()->GameType == GameType::Arcade; }

float GameManager::LevelForScore(int score) {
    // A Hotspots score of 40 gives 0.5 x 0.0025 x 40 = 0.05; at a difficulty of 1, a score of 800
    // reaches the cap of 1.
    const float base = HotspotsGame() ? 0.5f * 0.0025f * static_cast<float>(score) : 0.2f;
    LevelingScreen* level = LevelingScreen::i();
    CharacterManager* catalogue = CharacterManager::i();
    // Level 5 reads the curve at 0.25. Without a levelling screen level 1 is assumed, which reads
    // it at 0.05, and without a catalogue the difficulty is 1.
    const float at = static_cast<float>(level ? level->CurrentLevel() : 1) / 20.0f;
    const float difficulty = catalogue ? catalogue->levelingDifficultyCurve.Evaluate(at) : 1.0f;
    return Mathf::Clamp01(base * difficulty);
}

std::string GameManager::GameTypeValue(GameType type) { return std::string("GameType") + GameTypeName(type); }

bool GameManager::VersusType(GameType type) {
    // A type not listed here counts as having no versus presentation, so a new versus type must be
    // added.
    return type == GameType::Arcade || type == GameType::HotspotsMP || type == GameType::AroundTheWorldMP ||
           type == GameType::ShootoutMP;
}

}  // namespace cs
