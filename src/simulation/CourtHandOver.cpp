// CourtManager: the possession hand-over after an arcade basket. Everybody is taken out of play, the
// receiving team's second player fetches the ball while the others walk to their spots, he passes
// it in, and play resumes.
#include "modes/GameState.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "players/Bot.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "presentation/CameraUtilities.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {

// Names the routines are started under and counted by in HandingOver; one started under another
// name would not be seen as a hand-over.
constexpr const char* kFirstPhase = "TauntAndGiveTeamBallHelper";
constexpr const char* kSecondPhase = "GiveTeamBallHelper";
constexpr int kLocked = static_cast<int>(PlayerAgent::MovementType::Locked);
constexpr int kFree = static_cast<int>(PlayerAgent::MovementType::Free);
/// A fetcher who has not reached the ball by then is handed it.
constexpr float kFetchLimit = 4.2f;

Ball* MainBall() {
    BallManager* pool = OptionalSingleton<BallManager>();
    return pool ? pool->MainBall() : nullptr;
}

Bot* BotOf(const Player* p) { return p->GetComponent<Bot>(); }

// A missing or disabled controller counts as grounded, otherwise the wait for the scorer could
// never end.
bool OnTheFloor(const Player* p) {
    if (p->IsDunking() || p->IsLanding()) return false;
    const CharacterController* cc = p->characterController.get();
    return !cc || !cc->enabled() || cc->isGrounded();
}

}  // namespace

// Skipped once the game clock is down to 0.01 or less; GiveTeamBall has no such check.
void CourtManager::TauntAndGiveTeamBall(Player* player, int teamnum, bool, bool) {
    if (gameClock > 0.01f) StartRoutine(kFirstPhase, TauntAndGiveTeamBallHelper(player, teamnum));
}

void CourtManager::GiveTeamBall(int teamnum, bool) { StartRoutine(kSecondPhase, GiveTeamBallHelper(teamnum)); }

// After a basket both routines run at once, because the first awaits the second; a direct
// GiveTeamBall runs only the second.
bool CourtManager::HandingOver() const {
    return RunningRoutineCount(kFirstPhase) > 0 || RunningRoutineCount(kSecondPhase) > 0;
}

void CourtManager::StopRoutines() {
    // Read before StopAllRoutines, after which no routine would be counted.
    const bool handingOver = HandingOver();
    StopAllRoutines();
    if (!handingOver) return;
    // Cut short (end of game, retry, quit): nobody stays locked or blind to the ball.
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get()) p->SetControlState(kFree);
    if (PlayerManager* pm = OptionalSingleton<PlayerManager>()) pm->IgnoreBallCollisions(MainBall(), false);
}

void CourtManager::playerAtPointWithBallCallback(Player* player) {
    if (player) player->FacePosition(Vector3::zero());
}

// Looks 80 units out along x, opposite to where defendingPlayersCallback turns a player with the
// same CourtSide.
void CourtManager::playerAtPointCallback(Player* player) {
    if (player) player->FacePosition({-80.0f * player->CourtSide(), 0.0f, 0.0f});
}

void CourtManager::defendingPlayersCallback(Player* player) {
    if (player) player->FacePosition({80.0f * player->CourtSide(), 0.0f, 0.0f});
}

// Bots stop thinking before the lock and the cleared target, so that none picks a new move during
// the taunt. The second phase starts after one second at the earliest, and not before the scorer
// is down.
Routine CourtManager::TauntAndGiveTeamBallHelper(Ref<Player> scorer, int teamnum) {
    for (const Ref<Player>& r : GameState::i()->Players) {
        Player* p = r.get();
        if (!p) continue;
        if (Bot* bot = BotOf(p)) bot->StopThinking();
        p->SetControlState(kLocked);
        if (PlayerAgent* agent = p->GetPlayerAgent()) agent->ClearTarget();
    }
    co_await WaitForSeconds(1.0f);
    // The scorer may still hang on the rim or be landing; a taunt plays meanwhile.
    while (scorer && !OnTheFloor(scorer.get())) co_await NextFrame{};
    co_await StartRoutine(kSecondPhase, GiveTeamBallHelper(teamnum));
}

// Gives every player a target by role. The fetcher is tested first, so when he is also the primary
// he goes for the ball and nobody takes the primary's spot. Everybody else, other team-mates
// included, goes to the defensive position.
void CourtManager::SendToSpots(Player* fetcher, Player* primary, Ball* ball) {
    for (const Ref<Player>& r : GameState::i()->Players) {
        Player* p = r.get();
        if (!p) continue;
        p->SetControlState(kLocked);
        if (p == fetcher) {
            p->SetTarget(ball, [this](Player* at) { playerAtPointWithBallCallback(at); });
        } else if (p == primary) {
            const Vector3 spot = p->GetDefaultCourtPos() + Vector3{0.0f, 0.0f, Random::Range(-5.0f, 5.0f)};
            p->SetTarget(nullptr, spot, [this](Player* at) { playerAtPointCallback(at); });
        } else {
            p->SetTarget(nullptr, p->GetDefensiveCourtPos(), [this](Player* at) { defendingPlayersCallback(at); });
        }
        // After the target, which sets the base speed.
        p->SetMovementSpeed(1.2f * p->BaseSpeed());
    }
}

// Without CameraUtilities on the main camera the follow still starts and only the zoom is left
// out.
void CourtManager::FollowWithCamera(Player* p, float zoomLength) const {
    GameCamera* cam = OptionalSingleton<GameCamera>();
    if (!cam) return;
    cam->FollowingPlayer = p;
    cam->SetState(GameCamera::State::FollowingPlayer, false);
    Camera* main = Camera::main();
    if (main && main->GetComponent<CameraUtilities>())
        CameraUtilities::ZoomCamera(main->fieldOfView, cam->defaultFOV, zoomLength);
}

// Runs the hand-over: targets out, wait for the pick-up, a short pause, the pass, then release.
// The fetcher is held as a Ref and tested again after the waits, since he may be gone by then.
Routine CourtManager::GiveTeamBallHelper(int teamnum) {
    GameState* gs = GameState::i();
    Ref<Ball> ball = MainBall();
    Ref<Player> primary = FirstPlayerForTeam(teamnum);
    Ref<Player> fetcher = gs->GameType == GameType::ArcadeOneOnOne ? primary.get() : SecondPlayerForTeam(teamnum);
    // A team of one fetches for itself.
    if (!fetcher) fetcher = primary;
    PlayerManager* pm = OptionalSingleton<PlayerManager>();
    if (ball && fetcher) {
        FollowWithCamera(fetcher.get(), 0.6f);
        if (Player* owner = ball->Owner(); owner && owner != fetcher.get()) ball->Free();
        SendToSpots(fetcher.get(), primary.get(), ball.get());
        // Undone after the pick-up, and by StopRoutines when the routine is cut short.
        if (pm) pm->IgnoreBallCollisions(ball.get(), true, fetcher.get());
        ball->Free();
        // Refills the shot clock only if possession changes, as SetActiveTeam ignores the team
        // already active.
        SetActiveTeam(teamnum);
        // Handed over after the limit; the sequence goes on even when the ball cannot be taken.
        for (float waited = 0.0f; fetcher && ball && !fetcher->HoldsBall(); waited += Time::deltaTime) {
            if (waited > kFetchLimit) {
                ball->Follow(fetcher.get());
                break;
            }
            co_await NextFrame{};
        }
        if (fetcher) {
            fetcher->Idle();
            if (PlayerAnimator* pa = fetcher->playerAnimator.get()) pa->SetIdle(3);
        }
        if (pm) pm->IgnoreBallCollisions(ball.get(), false);
        // From here the pass comes after 0.6 + 0.1 = 0.7 seconds, and the camera returns to the
        // main player after another 0.4.
        co_await WaitForSeconds(0.6f);
        if (fetcher)
            if (PlayerAnimator* pa = fetcher->playerAnimator.get()) pa->SetIdle(0);
        co_await WaitForSeconds(0.1f);
        // Only Arcade passes the ball in; an ArcadeOneOnOne fetcher keeps it.
        if (fetcher && gs->GameType == GameType::Arcade) fetcher->Pass();
        co_await WaitForSeconds(0.4f);
        FollowWithCamera(gs->MainPlayer().get(), 0.8f);
    }
    // Outside the block above, so players locked by the first phase are released even without a
    // ball or fetcher.
    for (const Ref<Player>& r : gs->Players) {
        Player* p = r.get();
        if (!p) continue;
        if (Bot* bot = BotOf(p)) bot->StartThinking();
        p->SetControlState(kFree);
    }
}

}  // namespace cs
