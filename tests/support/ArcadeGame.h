#pragma once
// A 2-on-2 arcade game on the loaded court, started the way the game's new-game order starts one
// (court, roster, ball pool, walk-in to centre court, jump ball, play on), with the game manager's
// part while it runs: the hand-over after every basket and the end of the game at the buzzer.
// allBots is the test switch that puts the main player under a bot as well; it is no game option.
// Needs no test framework, so benchmarks drive it too.
#include <algorithm>
#include <vector>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"

namespace cs::test {

class ArcadeGame {
public:
    struct Basket {
        int team;
        int points;
        ShotType type;
        float gameClock;
    };

    explicit ArcadeGame(Engine& engine, float frameDelta = 1.0f / 60.0f) : engine_(engine), dt_(frameDelta) {
        WorldScope in(engine_);
        score_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int points, ShotType type) {
            OnScore(p, points, type);
        });
        change_ = Subscription(CourtManager::changeActiveTeamEvent, [this](int) { ++possessionChanges; });
        expired_ = Subscription(CourtManager::gameClockExpiredEvent, [this] { OnBuzzer(); });
    }

    /// Court, roster and pool for a new game, the walk-in and the jump ball; play is on afterwards.
    void Start(bool allBots) {
        WorldScope in(engine_);
        GameState* gs = GameState::i();
        gs->NewGame(GameType::Arcade);
        CourtManager::i()->NewGame();
        PlayerManager::i()->NewGame();
        if (allBots) MakeMainABot(gs->MainPlayer().get());
        BallManager* pool = BallManager::i();
        pool->ClearPool();
        pool->BuildPool({CharacterManager::i()->SelectedBallID()});
        pool->DespawnBalls();
        GameManager::newGameEvent.Raise(GameType::Arcade);
        for (const Ref<Player>& r : gs->Players) WalkIn(r.get());
        Ball* ball = pool->CreateBall({0.0f, 1.0f, 0.0f});
        ball->PrepareForArcadeGame();
        Step(1);
        JumpBall(ball);
        gs->SetGameActive(true);
        CourtManager::i()->SetGameOn(true);
        CourtManager::i()->SetGameClockActive(true);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(dt_);
            WatchLocks();
        }
    }
    void StepSeconds(float seconds) { Step(std::max(1, static_cast<int>(seconds / dt_ + 0.5f))); }
    /// Steps until the buzzer ended the game, or at most maxSeconds.
    void PlayToTheEnd(float maxSeconds) {
        for (float t = 0.0f; !over && t < maxSeconds; t += dt_) Step(1);
    }

    bool over = false;
    int possessionChanges = 0;
    std::vector<Basket> baskets;
    /// Longest time any one player stayed locked in a row, in seconds of game time.
    float longestLock = 0.0f;

private:
    static void MakeMainABot(Player* main) {
        if (!main) return;
        main->computerControlled = true;
        main->gameObject()->AddComponent<Bot>();
    }

    static void WalkIn(Player* p) {
        if (!p) return;
        if (PlayerAnimator* pa = p->playerAnimator.get()) pa->SetIdle(0);
        p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
        p->transform()->SetPositionAndRotation(p->GetCenterCourtPos(), p->GetCenterCourtRot());
    }

    void JumpBall(Ball* ball) {
        const std::vector<Ref<Player>> list = GameState::i()->Players;
        Player* receiver = list[Random::Range(0, 2) == 0 ? 0 : 2].get();
        StepSeconds(0.2f);
        ball->ThrowUpInArcadeGame();
        StepSeconds(0.3f);
        for (size_t jumper : {size_t{1}, size_t{3}})
            if (Player* p = list[jumper].get()) p->JumpBall(Vector3::right() * p->CourtSide());
        StepSeconds(0.4f);
        ball->FlyTowardsPlayer(receiver);
        StepSeconds(0.5f);
        for (const Ref<Player>& r : list) {
            Player* p = r.get();
            if (!p) continue;
            p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
            if (Bot* bot = p->GetComponent<Bot>()) bot->StartThinking();
        }
        if (receiver) CourtManager::i()->SetActiveTeam(receiver->TeamNum());
    }

    void OnScore(Player* p, int points, ShotType type) {
        CourtManager* court = CourtManager::i();
        baskets.push_back({p ? p->TeamNum() : -1, points, type, court->GameClock()});
        if (!p || !GameState::ArcadeGame()) return;
        const bool replay = type == ShotType::Dunk || points == 3;
        court->TauntAndGiveTeamBall(p, p->TeamNum() == 0 ? 1 : 0, false, replay);
    }

    void OnBuzzer() {
        over = true;
        CourtManager::i()->EndGame();
        GameState::i()->EndGame();
    }

    void WatchLocks() {
        WorldScope in(engine_);
        const std::vector<Ref<Player>>& list = GameState::i()->Players;
        locked_.resize(list.size(), 0.0f);
        for (size_t i = 0; i < list.size(); ++i) {
            const Player* p = list[i].get();
            const PlayerAgent* a = p ? p->GetPlayerAgent() : nullptr;
            locked_[i] = a && a->Locked() ? locked_[i] + dt_ : 0.0f;
            longestLock = std::max(longestLock, locked_[i]);
        }
    }

    Engine& engine_;
    float dt_;
    std::vector<float> locked_;
    Subscription score_, change_, expired_;
};

}  // namespace cs::test
