/*
 * Runs the guided tutorial as one coroutine that awaits a helper for each lesson: moving,
 * shooting, dunking and, for a first-time player, the reward. Score and miss events from the court
 * update counters and flags, and the helpers poll these to decide when to go on. Tips go through
 * the shared Tutorial dialog. A title launch stops the script midway; a script that reaches its
 * end saves the finished flag and quits the game.
 */
#include "modes/TutorialManager.h"

#include <charconv>

#include "foundation/CloudPrefs.h"
#include "menus/RewardScreen.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/Tutorial.h"
#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "presentation/MusicManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"
#include "ui/Fader.h"
#include "ui/PauseButton.h"
#include "ui/Swiper.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(TutorialManager)

namespace {
constexpr const char* kShootTip = "Shoot by holding and releasing the shoot button near the top of your jump.";
/// Misses in a row that bring the shooting tip back.
constexpr int kMissesBeforeRepeat = 4;

Player* MainPlayer() { return GameState::i()->MainPlayer().get(); }
}  // namespace

void TutorialManager::Describe(Fields<TutorialManager>& f) {
    f.Add("canDunk", &TutorialManager::canDunk).Add("isActive", &TutorialManager::isActive);
}

// Only a stored 1 counts as finished. The value decides whether the pause button is shown early
// and whether the reward is given.
void TutorialManager::Awake() { finishedTutorial = CloudPrefs::GetInt("FinishedTutorial", 0) == 1; }

void TutorialManager::OnEnable() {
    score_ = Subscription(CourtManager::scoreEvent,
                          [this](Player* p, Ball* b, int points, ShotType t) { scoreEvent(p, b, points, t); });
    miss_ = Subscription(CourtManager::missEvent,
                         [this](Player* p, Ball* b, int points, ShotType t) { missEvent(p, b, points, t); });
    titleLaunched_ = Subscription(TitleManager::titleLaunchedEvent, [this] { titleLaunchedEvent(); });
}

void TutorialManager::OnDisable() {
    // The callbacks capture this, so they are dropped here and do not reach a disabled component.
    score_.Reset();
    miss_.Reset();
    titleLaunched_.Reset();
}

void TutorialManager::scoreEvent(Player*, Ball*, int, ShotType shotType) {
    // A basket ends the streak: three misses, a basket and another miss leave straightMisses at 1,
    // not 4, so the shooting tip does not come back.
    straightMisses = 0;
    ++shotsMade;
    ++shotsTaken;
    if (shotType == ShotType::Dunk) hasDunked = true;
}

void TutorialManager::missEvent(Player*, Ball*, int, ShotType) {
    ++straightMisses;
    ++shotsTaken;
}

void TutorialManager::titleLaunchedEvent() {
    if (!isActive) return;
    // This must come before isActive is cleared, because StopScript() leaves the dialog alone when
    // no script is active.
    StopScript();
    isActive = false;
}

// The script ends where it stands, and a tip of its own still waiting goes with it.
void TutorialManager::StopScript() {
    StopAllRoutines();
    // The dialog is shared with other users. A tip that is up while no script is active belongs to
    // one of them and stays.
    if (!isActive || !Tutorial::Showing()) return;
    Tutorial* tip = Tutorial::i();
    // ContinuePressed() is bypassed, so no button sound plays; the flag is lowered here so that
    // nothing goes on waiting for a tip that has been taken away.
    tip->waitingOnAction = false;
    tip->Hide();
}

void TutorialManager::RunTutorial() {
    // A second start must not leave the first script running beside it (two scripts would show
    // their tips over each other and both quit the game); its waits and its tip go with it.
    StopScript();
    isActive = true;
    // The score event sets this flag outside the tutorial too. Left over from an earlier game, it
    // would make DunkHelper() skip its whole loop.
    hasDunked = false;
    shotsMade = 0;
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->StopMusic();
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) {
        cam->NewGame(false);
        cam->FollowingPlayer = GameState::i()->MainPlayer();
        cam->SetState(GameCamera::State::FollowingPlayer, true);
    }
    StartRoutine("TutorialHelper", TutorialHelper());
}

Routine TutorialManager::TutorialHelper() {
    co_await StartRoutine(MovementHelper());
    co_await StartRoutine(ShootingHelper());
    Tip("Great! Now that the dunk bar is full, run towards the basket and press shoot!");
    co_await StartRoutine(WaitForTip());
    // Raised only after the tip is dismissed. MovementHelper() lowers it at the start of each run,
    // so a repeated tutorial locks dunking again until this point.
    canDunk = true;
    SectionEvent("Start Dunk");
    co_await StartRoutine(DunkHelper());
    // finishedTutorial still holds the state from before this run, since it is set only further
    // down. The reward therefore comes on the first completion only, and the finish event of that
    // run still reports the tutorial as not finished before.
    if (!finishedTutorial) co_await StartRoutine(RewardHelper());
    AnalyticsParameters finish = HasFinished();
    finish["GameTime"] = GameTimeText();
    QZVAnalytics::TrackEvent("Finish Tutorial", finish);
    CloudPrefs::SetInt("FinishedTutorial", 1);
    finishedTutorial = true;
    // Cleared before quitting, so a title launch that follows finds no active script to stop.
    isActive = false;
    if (GameManager* gm = GameManager::Current()) gm->Quit();
}

// From the reveal to the stick and its 10 s of free running.
Routine TutorialManager::MovementHelper() {
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Hide();
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeFromBlack();
    canDunk = false;
    Ref<CourtManager> court = OptionalSingleton<CourtManager>();
    // Without a court the wait ends at once instead of holding the script forever.
    co_await WaitUntil([court] { return !court || court->GameOn(); });
    co_await WaitForSeconds(1.0f);
    if (Controller* controller = OptionalSingleton<Controller>()) controller->ShowJoystick();
    QZVAnalytics::TrackEvent("Start Tutorial", HasFinished());
    // Only a player who has finished the tutorial before gets the pause button from the script.
    if (finishedTutorial)
        if (PauseButton* pause = PauseButton::i()) pause->Show();
    co_await WaitForSeconds(0.5f);
    Tip("Use the analog stick to move your character around the gym.");
    SectionEvent("Basic Movement");
    co_await StartRoutine(WaitForTip());
    co_await WaitForSeconds(10.0f);
}

// The rack and the shoot button, then shots until the made ones fill the dunk bar.
Routine TutorialManager::ShootingHelper() {
    if (BallRacks* racks = OptionalSingleton<BallRacks>())
        if (BallRack* rack = racks->tutorialRack.get()) {
            rack->Fill(-1);
            rack->SetAutoRefill(true);
        }
    if (Controller* controller = OptionalSingleton<Controller>()) controller->ShowRightButton();
    Tip("Grab a basketball from that ball rack.");
    co_await StartRoutine(WaitForTip());
    // Dismissing the tip is not enough: the script also waits until the ball is really in the
    // player's hands. A missing player keeps it waiting.
    co_await WaitUntil([] { Player* p = MainPlayer(); return p && p->HoldsBall(); });
    co_await WaitForSeconds(0.2f);
    Tip(kShootTip);
    SectionEvent("Shooting");
    // Misses counted before this lesson must not bring the repeat tip early.
    straightMisses = 0;
    while (true) {
        Player* p = MainPlayer();
        // A power of 1.0 is a full bar. A missing player ends the lesson too, so the loop does not
        // spin with nobody to shoot.
        if (!p || p->DunkPower() >= 1.0f) break;
        if (straightMisses == kMissesBeforeRepeat) {
            Tip(kShootTip);
            SectionEvent("Shooting Repeat");
            // Starting the count again makes the tip return once for every four misses in a row: a
            // streak of eight shows it after the fourth and the eighth. The loop does not wait for
            // the tip to be dismissed.
            straightMisses = 0;
        }
        co_await NextFrame{};
    }
    co_await WaitForSeconds(1.0f);
    DunkingEvent();
}

// Until a dunk scores: the runway lights the way, and a missed dunk refills the bar after 3.2 s.
Routine TutorialManager::DunkHelper() {
    while (!hasDunked) {
        if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Show();
        // Two waits are needed: the first sees the dunk begin, the second sees it end. With the
        // second alone, the script would pass straight through, because nobody is dunking yet.
        co_await WaitUntil([] { Player* p = MainPlayer(); return !p || p->IsDunking(); });
        co_await WaitWhile([] { Player* p = MainPlayer(); return p && p->IsDunking(); });
        if (hasDunked) {
            co_await NextFrame{};
            break;
        }
        co_await WaitForSeconds(3.2f);
        if (Player* p = MainPlayer()) p->IncreaseDunkPower(1.0f);
        Tip("Try again. Stop the dunk bar in the middle by tapping.");
        SectionEvent("Retry Dunk");
        co_await StartRoutine(WaitForTip());
        co_await NextFrame{};
    }
    DunkingEvent();
    co_await WaitForSeconds(5.0f);
}

Routine TutorialManager::RewardHelper() {
    Tip("Incredible! You just might have what it takes.");
    co_await StartRoutine(WaitForTip());
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->HideAll();
    if (CoinUI* coins = CoinUI::i()) coins->Show();
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) co_await reward->Show();
    // Looked up afresh, because the script was suspended during the reward screen and the counter
    // may have gone meanwhile.
    if (CoinUI* coins = CoinUI::i()) coins->Hide();
    Tip("Nice shoes! You can wear them to improve your skills.");
    co_await StartRoutine(WaitForTip());
}

void TutorialManager::Tip(const std::string& text) {
    // Without a dialog no tip is shown. Passing true makes the continue button hide the dialog as
    // well as end the wait.
    if (Tutorial* dialog = Tutorial::i()) {
        dialog->SetText(text);
        dialog->ShowWithAutoHide(true);
    }
}

Routine TutorialManager::WaitForTip() {
    // Existence is checked on every poll, so a dialog that goes away ends the wait instead of
    // blocking the script.
    co_await WaitWhile([] { return Tutorial::Exists() && Tutorial::i()->WaitingOnAction(); });
}

void TutorialManager::SectionEvent(const std::string& screen) {
    QZVAnalytics::TrackEvent("Tutorial Section", {{"Screen", screen}, {"GameTime", GameTimeText()}});
}

void TutorialManager::DunkingEvent() {
    AnalyticsParameters parameters = HasFinished();
    parameters["ShotsTaken"] = std::to_string(shotsTaken);
    parameters["GameTime"] = GameTimeText();
    QZVAnalytics::TrackEvent("Tutorial Dunking", parameters);
    // Zeroed after the report, so the two events of a full run carry separate counts: the second
    // covers only the shots taken after the shooting lesson.
    shotsTaken = 0;
}

AnalyticsParameters TutorialManager::HasFinished() const {
    // The value repeats the key, giving "HasFinishedTrue" or "HasFinishedFalse".
    return {{"HasFinished", std::string("HasFinished") + (finishedTutorial ? "True" : "False")}};
}

std::string TutorialManager::GameTimeText() {
    GameManager* gm = GameManager::Current();
    char text[32];
    // to_chars writes the shortest text that reads back as the same number, whatever the locale:
    // 12.5 gives "12.5" and 0 gives "0". It adds no terminator, so the string is built up to
    // end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, gm ? gm->GameTime() : 0.0f);
    return std::string(text, end.ptr);
}

}  // namespace cs
