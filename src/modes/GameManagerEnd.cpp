// The end of every game: dunks and shots in flight finish, a tied arcade game waits for the next
// basket, the court stops and all the game earned is saved at once, the result is reported and
// celebrated, the UI's end sequence runs and the end-of-game screen shows what was saved. Also the
// coin reward and level progress.
#include "foundation/CloudPrefs.h"
#include "foundation/StatsManager.h"
#include "menus/EndGameScreen.h"
#include "menus/RewardScreen.h"
#include "foundation/LocalHighScoreManager.h"
#include "modes/GameManager.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameState.h"
#include "modes/HORSEGameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MissionManager.h"
#include "modes/ShootoutGameManager.h"
#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/VSScreen.h"
#include "online/MultiplayerManager.h"
#include "online/PushRewardManager.h"
#include "online/QZVAnalytics.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"
#include "ui/Fader.h"
#include "ui/Swiper.h"
#include "ui/UIManager.h"

namespace cs {

namespace {
// A dunk, a jump shot not yet let go or a ball in a shot: the game ends once none is left, so what
// was under way at the end counts and nothing starts after it.
bool PlayUnderWay() {
    for (const Ref<Player>& r : GameState::i()->Players)
        if (const Player* p = r.get(); p && (p->IsDunking() || p->IsShooting())) return true;
    if (BallManager* pool = OptionalSingleton<BallManager>())
        for (const Ref<Ball>& b : pool->Balls())
            if (b && b->gameObject()->activeInHierarchy() && b->IsShooting()) return true;
    return false;
}
}  // namespace

void GameManager::EndGame(EndGameType endType, Player* winner) {
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court || !court->GameOn() || endingGame) return;
    StartRoutine("EndGameHelper", EndGameHelper(endType, winner));
}

Routine GameManager::EndGameHelper(EndGameType endType, Ref<Player> winner) {
    endingGame = true;
    GameState* gs = GameState::i();
    float waited = 0.0f;
    do {
        co_await NextFrame{};
        waited += Time::deltaTime;
    } while (PlayUnderWay() && waited < kPlayUnderWayLimit);
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (gs->GameType == GameType::Arcade && endType == EndGameType::GameClockExpired && court &&
        court->OurScore() == court->OpponentScore()) {
        StartRoutine("WaitForNextScoreHelper", WaitForNextScoreHelper());
        endingGame = false;
        co_return;
    }
    if (endType == EndGameType::FinishedShootout) co_await StartRoutine(WaitForPeerFinishHelper());
    Log::Info(std::string("Game Over ") + EndGameTypeName(endType));
    const bool won = StopAndSaveTheEnd(endType, winner.get());
    co_await WaitForSeconds(2.0f);

    if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->ClearAll();
    if (BallManager* pool = OptionalSingleton<BallManager>()) pool->DespawnBalls();
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->EndGame();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->HideAll();
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    const int matchNum = gs->GameType == GameType::Arcade && series ? series->GetMatchesPlayed() + 1 : -1;
    QZVAnalytics::TrackEvent("Game End", {{"GameType", GameTypeValue(gs->GameType)},
                                          {"TeamMatchNum", "TeamMatchNum" + std::to_string(matchNum)},
                                          {"TeamMatchWon", won ? "True" : "False"}});
    if (won) Celebrate();
    co_await WaitForSeconds(1.5f);
    if (UIManager* ui = OptionalSingleton<UIManager>()) co_await ui->EndGame();

    if (CoinUI* counter = CoinUI::i()) counter->Show();
    if (MultiplayerGame()) co_await StartRoutine(OnlineEndingHelper());
    if (EndGameScreen* screen = EndGameScreen::i()) {
        CourtManager* c = OptionalSingleton<CourtManager>();
        screen->Show(gs->GameType, endType, c ? c->LeftScore() : 0, c ? c->RightScore() : 0, c ? c->OurScore() : 0,
                     c ? c->OpponentScore() : 0);
    }
    endingGame = false;
}

// The court stops and everything the game earned is saved in this frame, as one transaction: a
// quit, a kill or a crash during the screens that follow keeps all of it, and they only show it.
bool GameManager::StopAndSaveTheEnd(EndGameType endType, Player* winner) {
    GameState* gs = GameState::i();
    PlayerPrefs::Batch whole;
    SaveCareerStatistics();
    if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>(); online && online->MatchActive())
        online->EndMatch(endType, winner);
    gs->GameActive = false;
    gs->CurrentState = GameState::State::EndGame;
    endGameEvent.Raise(endType);
    if (CourtManager* c = OptionalSingleton<CourtManager>()) c->EndGame();
    if (Controller* controller = OptionalSingleton<Controller>()) controller->SetAcceptsInput(false);
    if (HotspotsGame()) {
        if (HotspotsGameManager* m = OptionalSingleton<HotspotsGameManager>()) m->EndGame(endType);
    } else if (AroundTheWorldGame()) {
        // The turn modes' loops end with the game: no turn or round starts after it.
        if (AroundTheWorldGameManager* m = OptionalSingleton<AroundTheWorldGameManager>()) m->EndGame();
    } else if (HorseGame()) {
        if (HORSEGameManager* m = OptionalSingleton<HORSEGameManager>()) m->Reset();
    } else if (ShootoutGame()) {
        if (ShootoutGameManager* m = OptionalSingleton<ShootoutGameManager>()) m->EndGame(endType);
    }
    for (const Ref<Player>& r : gs->Players)
        if (Player* p = r.get()) p->Stop();
    const bool won = DecideWon();
    SaveEarnings();
    return won;
}

// The rewards of the end screens: the level progress, the result's coins and achievements, a
// season's new best; then the statistics and the return reward's notification.
void GameManager::SaveEarnings() {
    GameState* gs = GameState::i();
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->SaveLevelProgress();
    if (EndGameScreen* screen = EndGameScreen::Current())
        screen->SaveResult(gs->GameType, court ? court->OurScore() : 0, court ? court->OpponentScore() : 0);
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    if (gs->GameType == GameType::Arcade && series && series->GetMatchesPlayed() == TeamMatchManager::kMatches)
        if (TeamMatchEndScreen* card = OptionalSingleton<TeamMatchEndScreen>()) card->SaveBest();
    if (MissionManager* goals = OptionalSingleton<MissionManager>()) goals->Save();
    if (StatsManager* stats = OptionalSingleton<StatsManager>()) stats->Save();
    if (PushRewardManager* push = OptionalSingleton<PushRewardManager>()) {
        push->CancelLocalNotifications();
        push->ScheduleLocalNotifications("GIVE_REWARD");
    }
}

// Online, the match is recorded only once the peer has ended too: its end message follows its last
// basket, so by then both devices have every basket. A peer that stays silent is waited for
// kPeerFinishLimit at most, and one the rooms report lost not at all.
Routine GameManager::WaitForPeerFinishHelper() {
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    if (!online || !online->MatchActive()) co_return;
    if (Controller* controller = OptionalSingleton<Controller>()) controller->SetAcceptsInput(false);
    online->SendFinished();
    for (float waited = 0.0f; waited < kPeerFinishLimit && online->WaitingForPeerFinish(); waited += 0.1f)
        co_await WaitForSeconds(0.1f);
}

Routine GameManager::OnlineEndingHelper() {
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    const bool won = online && online->winType == WinType::Win;
    if (won)
        if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) {
            reward->Show();
            co_await WaitForSeconds(0.1f);
            co_await WaitWhile([] {
                RewardScreen* r = OptionalSingleton<RewardScreen>();
                return r && r->Visible();
            });
        }
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeToBlack();
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    if (VSScreen* prefab = vsScreenPrefab.get())
        if (VSScreen* vs = ::cs::Instantiate(prefab)) vs->ShowEndGame();
}

void GameManager::SaveCareerStatistics() {
    Player* main = GameState::i()->MainPlayer().get();
    if (!main) return;
    const std::pair<const char*, int> counts[] = {
        {"2pt Shots Made", main->ShotsMade()},         {"2pt Shots Attempted", main->ShotsAttempted()},
        {"3pt Shots Made", main->ShotsMade3Pt()},      {"3pt Shots Attempted", main->ShotsAttempted3Pt()},
        {"Blocks", main->Blocks()},                    {"Steals", main->Steals()}};
    for (const auto& [key, added] : counts) CloudPrefs::SetIntX(key, CloudPrefs::GetIntX(key, 0) + added);
}

bool GameManager::DecideWon() {
    CourtManager* court = OptionalSingleton<CourtManager>();
    const int ours = court ? court->OurScore() : 0, theirs = court ? court->OpponentScore() : 0;
    if (MultiplayerGame()) {
        MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
        return online && online->winType == WinType::Win;
    }
    if (ArcadeGame()) {
        const bool won = ours > theirs;
        if (TeamMatchManager* series = OptionalSingleton<TeamMatchManager>()) series->LogMatch(won);
        return won;
    }
    LocalHighScoreManager* scores = OptionalSingleton<LocalHighScoreManager>();
    return scores && scores->ScoreIsHighScore(ours, "HOTSPOTS_SCORE");
}

void GameManager::Celebrate() {
    if (Player* main = GameState::i()->MainPlayer().get())
        if (PlayerAnimator* a = main->playerAnimator.get()) a->SetIdle(300);
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    if (AudioManager* sound = OptionalSingleton<AudioManager>(); sound && roster)
        sound->PlayClipAtPosition(roster->cheerClip, transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
    StartRoutine("ClapHelper", ClapHelper());
}

Routine GameManager::ClapHelper() {
    co_await WaitForSeconds(1.92f);
    for (int i = 0; i < 4; ++i) {
        PlayerManager* roster = OptionalSingleton<PlayerManager>();
        AudioManager* sound = OptionalSingleton<AudioManager>();
        if (roster && sound)
            sound->PlayClipAtPosition(PlayerManager::RandomClip(roster->clapClips), transform()->position(), 1.0f,
                                      Random::Range(0.9f, 1.0f));
        co_await WaitForSeconds(0.4f);
    }
}

// The tie of an arcade game at the buzzer: play goes on without clock until one side leads.
Routine GameManager::WaitForNextScoreHelper() {
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->SetGameClockActive(false);
    for (;;) {
        co_await WaitForSeconds(1.0f);
        CourtManager* court = OptionalSingleton<CourtManager>();
        if (!court || court->OurScore() == court->OpponentScore()) continue;
        EndGame(EndGameType::GameClockExpired, nullptr);
        // Once the end sequence runs, further requests could only be ignored.
        if (endingGame) co_return;
    }
}

int GameManager::CoinsForScore(int score) const {
    int coins = 0;
    if (ArcadeGame()) {
        coins = difficulty == GameDifficulty::Easy ? 100 : difficulty == GameDifficulty::Medium ? 200 : 300;
        CourtManager* court = OptionalSingleton<CourtManager>();
        const bool won = court && court->OurScore() > court->OpponentScore();
        if (!won) coins /= 2;
    } else {
        coins = static_cast<int>(static_cast<float>(score) * 0.5f);
    }
    return coins * 2 + GameState::i()->CoinsEarned;
}

}  // namespace cs
