/*
 * Runs the scoring, clocks, possession and shooting spots of a game. NewGame resets the state,
 * gathers the court's spots and sets the clocks; Update then runs the game clock down to its
 * expiry event, and EndGame stops the routines and the bots. Shots, misses and baskets come in as
 * calls and go out as events, with baskets also added to a team's score and, online, sent to the
 * peer. Separate functions turn release timing and ability into a make window. Spawning draws from
 * the collected spots and remembers used ones until the next Reset.
 */
#include "simulation/CourtManager.h"

#include <cmath>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/PowerupManager.h"
#include "modes/ReplayManager.h"
#include "online/MultiplayerManager.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/Bot.h"
#include "simulation/BallManager.h"
#include "simulation/Coin.h"
#include "simulation/DunkSpot.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(CourtManager)

void CourtManager::Describe(Fields<CourtManager>& f) {
    f.Add("dunkSpotPrefab", &CourtManager::dunkSpotPrefab)
        .Add("aroundTheWorldGameTime", &CourtManager::aroundTheWorldGameTime)
        .Add("shotClockLength", &CourtManager::shotClockLength)
        .Add("buzzerCrumb", &CourtManager::buzzerCrumb)
        .Add("clockTickCrumb", &CourtManager::clockTickCrumb)
        .Add("giveCoinsCrumb", &CourtManager::giveCoinsCrumb);
}

void CourtManager::OnEnable() {
    SingletonScript<CourtManager>::OnEnable();
    // A new court or scene ends whatever was running and can make the basket references stale,
    // hence the Reset on either event.
    courtLoaded_ = Subscription(Court::loadedCourtEvent, [this](const std::string&) { Reset(); });
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) { Reset(); });
    Reset();
}

void CourtManager::OnDisable() {
    courtLoaded_.Reset();
    sceneLoaded_.Reset();
    SingletonScript<CourtManager>::OnDisable();
}

Basket* CourtManager::LeftBasket() const { return leftBasket.get(); }
Basket* CourtManager::RightBasket() const { return rightBasket.get(); }

void CourtManager::FindBaskets() {
    if (GameObject* right = GameObject::FindWithTag("Right Basket"))
        if (Basket* b = right->GetComponent<Basket>()) rightBasket = b;
    if (GameObject* left = GameObject::FindWithTag("Left Basket"))
        if (Basket* b = left->GetComponent<Basket>()) leftBasket = b;
}

// Leaves the clock values, the active team and the spot lists as they are; NewGame sets those
// afterwards. StopRoutines also frees the players when a hand-over was running.
void CourtManager::Reset() {
    gameClockActive = false;
    gameOn = false;
    leftScore = rightScore = 0;
    spotsUsed.clear();
    StopRoutines();
    FindBaskets();
}

// The lists are emptied first, so a court without a "Hotspots" location leaves both empty, even if
// it has hard spots. Child order is kept, and SpawnSpotChainPos relies on it for neighbours.
void CourtManager::FillSpots() {
    spots.clear();
    spotsHard.clear();
    Court* court = Court::current();
    if (!court) return;
    Transform* normal = court->Location("Hotspots");
    if (!normal) return;
    for (Transform* c : normal->children()) spots.push_back(c);
    if (Transform* hard = court->Location("Hotspots (Hard)"))
        for (Transform* c : hard->children()) spotsHard.push_back(c);
}

void CourtManager::NewGame() {
    gameType = GameState::i()->GameType;
    Reset();
    FillSpots();
    // One practice court at a time: a retried or other game takes the last one away.
    if (GameObject* old = practiceCourt.get()) Destroy(old);
    if (GameManager::PracticeGame()) {
        GameManager* gm = GameManager::Current();
        if (gm && !gm->practicePrefabs.empty())
            if (GameObject* t = gm->practicePrefabs[0].get()) {
                GameObject* made = Instantiate(t, t->transform()->position(), t->transform()->rotation());
                practiceCourt = made;
                // Its buttons are for the game manager, which a template cannot name.
                for (UIButton* b : made->GetComponentsInChildren<UIButton>(true)) {
                    if (!b->target) b->target = gm->gameObject();
                    b->Show();
                }
            }
    }
    SetClocksForNewGame(gameType);
    leftScore = rightScore = 0;
    // No team is active yet, so the first SetActiveTeam with team 0 or 1 counts as a change, fills
    // the shot clock and raises its event.
    activeTeam = -1;
    if (gameType == GameType::ArcadeOneOnOne)
        if (BallManager* pool = OptionalSingleton<BallManager>()) pool->CreateBall({0, 1, 0});
}

void CourtManager::ShowPracticeButtons(bool on) {
    GameObject* signs = practiceCourt.get();
    if (!signs) return;
    for (UIButton* b : signs->GetComponentsInChildren<UIButton>(true)) {
        if (on && !b->Visible()) b->Show();
        if (!on && b->Visible()) b->Hide(true);
    }
}

// Clearing gameOn stops the clock in Update and silences Stun and Block. Bots are stopped after
// StopRoutines, and scores and remaining time stay as they stand.
void CourtManager::EndGame() {
    gameOn = false;
    // A practice game ends only when it is left: its buttons go with it.
    if (GameObject* old = practiceCourt.get()) Destroy(old);
    StopRoutines();
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get())
            if (Bot* bot = p->GetComponent<Bot>()) bot->StopThinking();
}

void CourtManager::Shoot(Player* player, Ball* ball, ShotType shotType) { shootEvent.Raise(player, ball, shotType); }

// Listeners get the multiplied points, while the team score, sway and packet use the plain ones: a
// 3 under a multiplier of 2 raises 6 and adds 3. A basket zeroed by the checks below still raises
// the event and, if ours online, is still sent, with 0 points.
void CourtManager::Score(Player* player, Ball* ball, int points, ShotType shotType) {
    // A basket after the game is over counts nowhere: the scores were recorded and paid at its end.
    if (GameState::i()->CurrentState == GameState::State::EndGame) points = 0;
    Player* main = GameState::i()->MainPlayer().get();
    const bool ourOnlineBasket = MultiplayerGameManager::IsMultiplayerGame() && player && main &&
                                 player->PlayerNum() == main->PlayerNum();
    // Nor, online, one of ours that lands after our end went to the peer: the peer records the match
    // on that end, which follows our last basket.
    if (ourOnlineBasket)
        if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>(); online && online->finishedSent)
            points = 0;
    int m = 1;
    if (PowerupManager* powerups = OptionalSingleton<PowerupManager>()) m = static_cast<int>(powerups->ScoreMultiplier());
    // Listeners see the scores without this basket.
    scoreEvent.Raise(player, ball, points * m, shotType);
    if (!player) return;
    if (Basket* target = player->TargetBasket()) {
        target->ScoreSway(points == 3, shotType == ShotType::Dunk);
        target->ScoreEffect();
    }
    (player->TeamNum() == 0 ? leftScore : rightScore) += points;
    if (ourOnlineBasket) SendScore(player, points, shotType);
}

void CourtManager::SendScore(const Player* player, int points, ShotType shotType) const {
    ScorePacket packet;
    packet.playerNum = player->PlayerNum();
    packet.points = points;
    packet.shotType = static_cast<int>(shotType);
    MultiplayerManager::SendPacket(packet);
}

// The event goes out even without a player; the sway and the end of the replay recording need one.
void CourtManager::Miss(Player* player, Ball* ball, int points, ShotType shotType) {
    missEvent.Raise(player, ball, points, shotType);
    if (!player) return;
    if (Basket* target = player->TargetBasket()) target->MissSway();
    if (ReplayManager* replay = OptionalSingleton<ReplayManager>()) replay->StopRecording();
}

void CourtManager::Stun(Player* player, Ball* ball) {
    if (gameOn) stunEvent.Raise(player, ball);
}

void CourtManager::Block(Player* player, Ball* ball) {
    if (gameOn) blockEvent.Raise(player, ball);
}

// Naming the active team again does nothing, so its shot clock is not refilled. On a change the
// clock is full before listeners hear of it.
void CourtManager::SetActiveTeam(int teamNum) {
    if (teamNum == activeTeam) return;
    activeTeam = teamNum;
    shotClock = shotClockLength;
    changeActiveTeamEvent.Raise(teamNum);
}

// ------------------------------------------------------------------ players

Player* CourtManager::FirstPlayerForTeam(int teamnum) const {
    // The order of the Players list decides who is first, so reordering it changes the hand-over's
    // primary and fetcher.
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get(); p && p->TeamNum() == teamnum) return p;
    return nullptr;
}

Player* CourtManager::SecondPlayerForTeam(int teamnum) const {
    bool seenFirst = false;
    for (const Ref<Player>& r : GameState::i()->Players) {
        Player* p = r.get();
        if (!p || p->TeamNum() != teamnum) continue;
        if (seenFirst) return p;
        seenFirst = true;
    }
    return nullptr;
}

// A client plays on the right: with left 10 and right 7 it reads 7 here and 10 from OpponentScore,
// while the server and offline games read 10 and 7. Without a MultiplayerManager the left score
// counts as ours.
int CourtManager::OurScore() const {
    const bool client = GameManager::MultiplayerGame() && OptionalSingleton<MultiplayerManager>() &&
                        !OptionalSingleton<MultiplayerManager>()->isServer;
    return client ? rightScore : leftScore;
}

int CourtManager::OpponentScore() const {
    const bool client = GameManager::MultiplayerGame() && OptionalSingleton<MultiplayerManager>() &&
                        !OptionalSingleton<MultiplayerManager>()->isServer;
    return client ? leftScore : rightScore;
}

// Returns the first opponent in list order closer than 5 units (25 squared), not the nearest. One
// who is passing or in a one-shot animation is passed over, except that a taunting player can be
// pushed.
Player* CourtManager::PushPlayer(const Player* p) const {
    if (!p) return nullptr;
    const Vector3 at = p->transform()->position();
    for (const Ref<Player>& r : GameState::i()->Players) {
        Player* other = r.get();
        if (!other || other->TeamNum() == p->TeamNum()) continue;
        if ((other->transform()->position() - at).sqrMagnitude() >= 25.0f) continue;
        if (other->IsPassing()) continue;
        if (other->PlayingOneShot() && !other->IsTaunting()) continue;
        return other;
    }
    return nullptr;
}

// Unlike the overload above, this considers both teams and skips taunting players as well.
Player* CourtManager::PushPlayer(const Vector3& position) const {
    for (const Ref<Player>& r : GameState::i()->Players) {
        Player* other = r.get();
        if (!other || (other->transform()->position() - position).sqrMagnitude() >= 25.0f) continue;
        if (other->PlayingOneShot() || other->IsTaunting()) continue;
        return other;
    }
    return nullptr;
}

// ------------------------------------------------------------------ clocks

void CourtManager::SetClocksForNewGame(GameType type) {
    switch (type) {
        case GameType::Arcade:
        case GameType::ArcadeOneOnOne: {
            GameManager* gm = GameManager::Current();
            // The added 0.99 keeps the whole seconds at the set length for almost the first
            // second: 150.99 truncates to 150 until it falls below 150.
            gameClock = (gm ? gm->arcadeGameLength : 150.0f) + 0.99f;
            shotClock = shotClockLength;
            break;
        }
        case GameType::Hotspots:
        case GameType::HotspotsMP:
        case GameType::ShootoutMP:
        case GameType::AroundTheWorldMP:
            // ResetGameClock reads the type from GameState, not from the argument, so the two must
            // agree; NewGame passes that very type.
            ResetGameClock();
            break;
        default:
            break;
    }
}

void CourtManager::ResetGameClock() {
    // Without a Hotspots manager both Hotspots modes fall back to 30 seconds; a mode not listed
    // below keeps its clock.
    HotspotsGameManager* hotspots = HotspotsGameManager::Exists() ? HotspotsGameManager::i() : nullptr;
    switch (GameState::i()->GameType) {
        case GameType::Hotspots:
            gameClock = (hotspots ? hotspots->hotspotsGameTime : 30.0f) + 0.99f;
            break;
        case GameType::HotspotsMP:
            gameClock = (hotspots ? hotspots->hotspotsMPGameTime : 30.0f) + 0.99f;
            break;
        case GameType::AroundTheWorldMP:
            gameClock = aroundTheWorldGameTime + 0.99f;
            break;
        case GameType::ShootoutMP:
            gameClock = 60.99f;
            break;
        default:
            break;
    }
}

void CourtManager::Update() {
    if (!gameOn || !gameClockActive || !GameManager::ModeUsesClock()) return;
    if (GameManager* gm = GameManager::Current(); gm && gm->Paused()) return;
    AdvanceGameClock(Time::deltaTime * Time::timeScale);
}

void CourtManager::AdvanceGameClock(float step) {
    const float c = gameClock;
    if (c < 11.0f) {
        // At most one tick a frame: the lowest whole second crossed.
        for (int a = 1; a <= 10; ++a) {
            // Strict on one side only, so a clock landing exactly on a second ticks once. With c =
            // 3.01 and a step of 0.02 the 3 ticks, at volume 13/15; the volume rises from 0.4 at
            // ten seconds to 1 at one.
            if (c > a && c - step <= a) {
                clockTickCrumb.volume = (16.0f - a) / 15.0f;
                clockTickCrumb.Play();
                break;
            }
        }
    }
    gameClock = c - step;
    // A clock at exactly 0 expires on the next positive step. It is set to 0 before the event so
    // listeners never read a negative time, and gameClockActive is cleared only after they return.
    if (gameClock < 0.0f) {
        buzzerCrumb.Play();
        gameClock = 0.0f;
        gameClockExpiredEvent.Raise();
        gameClockActive = false;
    }
}

// ------------------------------------------------------------------ make window

float CourtManager::WindowFor(ShotPlacement placement, float a2, float a3) const {
    AnimationManager* timings = OptionalSingleton<AnimationManager>();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Rangef accuracy = catalogue ? catalogue->shootingAccuracyRange : Rangef{-0.1f, 0.1f};
    return MakeWindow(placement, a2, a3, timings ? timings->maxShotOffset : 0.15f, accuracy.min, accuracy.max);
}

bool CourtManager::CalculateWillScore(float shotTime, float perfectShotTime, ShotPlacement placement,
                                      float shooting2PtAbility, float shooting3PtAbility) const {
    return WillScore(shotTime, perfectShotTime, WindowFor(placement, shooting2PtAbility, shooting3PtAbility));
}

std::string CourtManager::CalculateWillScoreStr(float shotTime, float perfectShotTime, ShotPlacement placement,
                                                float shooting2PtAbility, float shooting3PtAbility) const {
    return WillScoreText(shotTime, perfectShotTime, WindowFor(placement, shooting2PtAbility, shooting3PtAbility));
}

// Height is ignored and the curve is read at (distance / 40) squared: 20 units away gives 0.25, 40
// units gives 1. Without a basket or an AnimationManager the difficulty is 0.
float CourtManager::ShotDifficulty(const Vector3& pos, Basket* basket) {
    AnimationManager* timings = OptionalSingleton<AnimationManager>();
    if (!basket || !timings) return 0.0f;
    Vector3 d = basket->transform()->position() - pos;
    d.y = 0.0f;
    return timings->shotDifficultyCurve.Evaluate(d.sqrMagnitude() / 1600.0f);
}

float CourtManager::MakeWindow(ShotPlacement placement, float shooting2PtAbility, float shooting3PtAbility,
                               float maxShotOffset, float accuracyMin, float accuracyMax) {
    auto acc = [&](float t) { return Mathf::Lerp(accuracyMin, accuracyMax, t); };
    switch (placement) {
        case ShotPlacement::TwoPointer:
            return maxShotOffset + 0.75f * acc(shooting2PtAbility);
        case ShotPlacement::ThreePointer:
            return (maxShotOffset + acc(shooting3PtAbility)) * 0.4f;
        case ShotPlacement::Backcourt:
            return (maxShotOffset + acc(shooting3PtAbility)) * 0.1f;
    }
    return 0.0f;
}

bool CourtManager::WillScore(float shotTime, float perfectShotTime, float w) {
    return std::fabs(shotTime - perfectShotTime) < w;
}

// The far limits are tested before the near ones, which would otherwise catch them too. With a
// perfect time of 1.0 and w = 0.1, 1.05 is perfect, 1.15 slightly late and 1.25 late.
const char* CourtManager::WillScoreText(float shotTime, float perfectShotTime, float w) {
    const float p = perfectShotTime, t = shotTime;
    if (WillScore(t, p, w)) return "Perfect!";
    if (t > p + 2 * w) return "Late Release";
    if (t > p) return "Slightly Late";
    if (t < p - 2 * w) return "Early Release";
    if (t < p) return "Slightly Early";
    // Reached when the release matches exactly but the window is 0, or when a time is NaN.
    return "IMPOSSIBLE";
}

// ------------------------------------------------------------------ shooting spots

bool CourtManager::ContainsSpot(const Vector3& pos) const {
    // Spots are compared by position, not identity, so two markers in one place count as the same
    // spot.
    for (const Vector3& p : spotsUsed)
        if (std::fabs(p.x - pos.x) + std::fabs(p.y - pos.y) + std::fabs(p.z - pos.z) < 0.01f) return true;
    return false;
}

namespace {
Vector3 SpotAt(const std::vector<Ref<Transform>>& list, int index) {
    Transform* t = list[static_cast<size_t>(index)].get();
    return t ? t->position() : Vector3::zero();
}
// Limit on random draws, without which the loops would run forever once every spot is used.
constexpr int kSpotDraws = 500;
}  // namespace

Vector3 CourtManager::SpawnSpotPos(bool hard) {
    const std::vector<Ref<Transform>>& list = hard ? spotsHard : spots;
    if (list.empty()) {
        Log::Warning("No shooting spots on this court");
        return Vector3::zero();
    }
    Vector3 pos;
    int draw = 1;
    for (;; ++draw) {
        pos = SpotAt(list, Random::Range(0, static_cast<int>(list.size())));
        if (!ContainsSpot(pos) || draw == kSpotDraws) break;
    }
    // Only Hotspots records spots here, so other modes may get the same spot repeatedly.
    if (!GameManager::HotspotsGame()) return pos;
    // The last permitted draw is returned even if used and is not recorded, so no repeat enters
    // spotsUsed here.
    if (draw == kSpotDraws) {
        Log::Info("Hit safety in Hotspots!");
        return pos;
    }
    spotsUsed.push_back(pos);
    return pos;
}

// Draws two neighbours in list order, both unused: a list of five gives i from 0 to 3, so i + 1
// stays valid. Unlike SpawnSpotPos it records the pair whatever the mode.
std::array<Vector3, 2> CourtManager::SpawnSpotChainPos(bool hard) {
    const std::vector<Ref<Transform>>& list = hard ? spotsHard : spots;
    if (list.size() < 2) {
        Log::Warning("Not enough shooting spots on this court for a chain");
        Vector3 only = list.empty() ? Vector3::zero() : SpotAt(list, 0);
        return {only, only};
    }
    std::array<Vector3, 2> pair;
    int draw = 1;
    for (;; ++draw) {
        const int i = Random::Range(0, static_cast<int>(list.size()) - 1);
        pair = {SpotAt(list, i), SpotAt(list, i + 1)};
        if ((!ContainsSpot(pair[0]) && !ContainsSpot(pair[1])) || draw == kSpotDraws) break;
    }
    if (draw == kSpotDraws) {
        Log::Info("Hit safety in Hotspots!");
        return pair;
    }
    spotsUsed.push_back(pair[0]);
    spotsUsed.push_back(pair[1]);
    return pair;
}

}  // namespace cs

namespace cs {

// Takes its place from SpawnSpotPos, so in Hotspots a dunk spot uses up a shooting spot.
DunkSpot* CourtManager::SpawnDunkSpot() {
    DunkSpot* prefab = dunkSpotPrefab.get();
    if (!prefab) return nullptr;
    return ::cs::Instantiate(prefab, SpawnSpotPos(false), Quaternion::identity());
}

Coin* CourtManager::SpawnCoin() {
    HotspotsGameManager* hotspots = OptionalSingleton<HotspotsGameManager>();
    Coin* prefab = hotspots ? hotspots->coinPrefab.get() : nullptr;
    Basket* basket = RightBasket();
    if (!prefab || !basket) return nullptr;
    Coin* coin = ::cs::Instantiate(prefab, basket->RimCenterPosition(), Quaternion::identity());
    // The integer range excludes 2, so a coin is worth 1 or 5 with equal chance.
    if (coin) coin->SetValue(Random::Range(0, 2) == 0 ? 1 : 5);
    return coin;
}

}  // namespace cs
