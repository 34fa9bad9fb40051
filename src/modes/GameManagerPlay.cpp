// The game manager's reactions to what the court announces: possession and taunts after a basket,
// camera shake, coins on the court, used balls taken away, flying texts and the end of the clock.
#include "modes/GameManager.h"
#include "platform/core/Random.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"
#include "ui/FlyingTextManager.h"

namespace cs {

// The ball and the player are checked apart: without a ball there is no shake, coin or clearing
// away, yet the taunts and the flying text still come if the player is known.
void GameManager::scoreEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    const bool dunk = shotType == ShotType::Dunk;
    ScoreTaunts(player, points, shotType);
    if (ball) {
        GameCamera* cam = OptionalSingleton<GameCamera>();
        if (IsFullCourtGame()) {
            if (cam) cam->Shake(0.15f);
        } else if (IsShootingMode()) {
            // In a shooting mode a basket that is no dunk shakes the camera only if its ball
            // carries a record with at least one hotspot hit; a ball without a record counts as
            // none.
            ShootoutBall* record = ball->GetShootoutBall();
            if (cam && (dunk || (record && record->HotspotsHit() >= 1))) cam->Shake(0.1f);
        }
        // This comes on top of either shake above, so a full-court dunk asks for 0.15 and then
        // 1.5.
        if (dunk && cam) cam->Shake(1.5f);
        // A Hotspots basket worth 0 points was thrown from outside a hotspot and must not pay
        // coins; practice pays whatever the points are.
        if (PracticeGame() || (GameState::i()->GameType == GameType::Hotspots && points != 0))
            ScoreCoins(player, points, shotType);
        // In these modes each shot uses up its ball. A made one gets 1.9 here, against 1.6 after a
        // miss and 1.2 after a block. In other modes the ball stays in play.
        if (IsShootingMode() || TutorialGame() || PracticeGame()) ball->Die(1.9f);
    }
    if (player) ScoreTexts(player, points, shotType);
}

void GameManager::ScoreTaunts(Player* player, int points, ShotType shotType) {
    const bool dunk = shotType == ShotType::Dunk;
    if (IsFullCourtGame()) {
        if (ArcadeGame() && player) {
            // Any dunk and any three-pointer ask for the replay; a two-point jump shot passes
            // false.
            const bool replay = dunk || points == 3;
            // Possession goes to the other side: team 0 scores and team 1 gets the ball, while any
            // other team number gives it to team 0.
            if (CourtManager* court = OptionalSingleton<CourtManager>())
                court->TauntAndGiveTeamBall(player, player->TeamNum() == 0 ? 1 : 0, false, replay);
        }
        if (!player) return;
        // An arcade basket comes here too, after the court's own hand-over. A dunk worth 3 fails
        // the Jump test and so falls to the dunk branch.
        if (points == 3 && shotType == ShotType::Jump)
            StartRoutine("TauntAfterSecondsHelper", TauntAfterSecondsHelper(player, Random::Range(0.8f, 1.3f)));
        else if (dunk)
            StartRoutine("TauntAfterDunkHelper", TauntAfterDunkHelper(player));
    } else if (IsShootingMode() && dunk && player) {
        StartRoutine("TauntAfterDunkHelper", TauntAfterDunkHelper(player));
    }
}

void GameManager::SpawnCoins(int count) {
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court) return;
    for (int i = 0; i < count; ++i) court->SpawnCoin();
    // Played once for the whole lot, not once per coin.
    court->giveCoinsCrumb.Play();
}

void GameManager::ScoreCoins(Player* player, int points, ShotType shotType) {
    const bool dunk = shotType == ShotType::Dunk;
    // A bonus apart from the shot's own coins. It reads where the player stands when the basket
    // counts, not where the shot was released. A dunk at x below 0 can thus bring 10 + 5 = 15
    // coins.
    if (player && player->transform()->position().x < 0.0f && Random::Range(0, 4) == 0) SpawnCoins(10);
    if (points == 2 && !dunk) {
        if (Random::Range(0, 10) == 0) SpawnCoins(1);
    } else if (points == 3) {
        const int roll = Random::Range(0, 5);
        // A three-pointer needs the roll to be 0, but a dunk worth 3 pays its 5 coins whatever was
        // rolled.
        if (dunk || roll == 0) SpawnCoins(5);
    } else if (dunk) {
        // Dunks worth anything but 3 end here, so every dunk pays 5. Other baskets worth neither 2
        // nor 3 pay nothing of their own.
        SpawnCoins(5);
    }
}

// The player is used without a check, so the caller must have one; scoreEvent makes sure of it.
void GameManager::ScoreTexts(Player* player, int points, ShotType shotType) {
    FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>();
    if (!texts) return;
    const bool dunk = shotType == ShotType::Dunk;
    if (IsFullCourtGame()) {
        if (dunk)
            texts->CreateDunkText(player->TargetBasket(), points, player->TeamNum());
        else
            texts->CreateText(player, points, player->TeamNum());
    } else if (IsShootingMode()) {
        // The dunk text shows 50 here whatever points came with the event. Other baskets show
        // their own points, and one worth nothing gives a hint to the main player alone, if hints
        // are on.
        if (dunk)
            texts->CreateDunkText(player->TargetBasket(), 50, player->TeamNum());
        else if (points > 0)
            texts->CreateText(player, points, player->TeamNum());
        else if (texts->showMissHints && player == GameState::i()->MainPlayer().get())
            texts->CreateMissText(player, "Outside Hotspot");
    }
}

void GameManager::missEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    if (ball && (IsShootingMode() || TutorialGame() || PracticeGame())) ball->Die(1.6f);
    // Anyone's missed ball is cleared away above, but only the main player is told why the shot
    // missed.
    if (!player || player != GameState::i()->MainPlayer().get()) return;
    FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>();
    Controller* controller = OptionalSingleton<Controller>();
    const std::string saying = controller ? controller->LastShotSaying() : std::string();
    if (IsShootingMode()) {
        if (shotType == ShotType::Dunk) return;
        // Zero points or fewer means the spot was wrong, which matters more than how the shot was
        // timed, so the fixed text replaces the controller's saying.
        if (texts) texts->CreateMissText(player, points <= 0 ? std::string("Outside Hotspot") : saying);
    } else if (shotType == ShotType::Jump) {
        if (texts) texts->CreateMissText(player, saying);
    }
}

void GameManager::blockEvent(Player* player, Ball* ball) {
    (void)player;
    if (ball && (IsShootingMode() || TutorialGame() || PracticeGame())) ball->Die(1.2f);
}

void GameManager::gameClockExpiredEvent() {
    // Other modes end through their own rules. A tie needs no check here, as EndGameHelper looks
    // at the score once the shots in flight are done.
    if (ArcadeGame()) EndGame(EndGameType::GameClockExpired, nullptr);
}

namespace {
/// Online, only the players this device runs taunt by themselves.
bool TauntsHere(const Player* p) { return !GameState::MultiplayerGame() || p->ManageNetworkPlayer(); }
}  // namespace

Routine GameManager::TauntAfterSecondsHelper(Ref<Player> player, float length) {
    if (!player || !TauntsHere(player.get())) co_return;
    co_await WaitForSeconds(length);
    // The player is looked up again after the wait, since a new game may have destroyed it
    // meanwhile. One who holds the ball again skips the taunt and plays on.
    if (Player* p = player.get(); p && !p->HoldsBall()) p->Taunt(-1, true);
}

Routine GameManager::TauntAfterDunkHelper(Ref<Player> player) {
    if (!player || !TauntsHere(player.get())) co_return;
    co_await WaitForSeconds(0.5f);
    // Both waits end at once if the player is gone, and the check at the bottom then drops the
    // taunt. Even with nothing to wait for, the taunt comes 0.5 + 0.4 = 0.9 seconds after the
    // start.
    co_await WaitWhile([player] {
        Player* p = player.get();
        PlayerAnimator* a = p ? p->playerAnimator.get() : nullptr;
        return a && a->PlayingOneShotAnimation();
    });
    co_await WaitWhile([player] {
        Player* p = player.get();
        return p && (p->IsLanding() || p->IsDunking());
    });
    co_await WaitForSeconds(0.4f);
    if (Player* p = player.get(); p && !p->HoldsBall()) p->Taunt(-1, true);
}

}  // namespace cs
