#include "support/RobotFinger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>

#include "menus/EndGameScreen.h"
#include "menus/LevelingScreen.h"
#include "menus/MissionsScreen.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "modes/Tutorial.h"
#include "modes/TutorialManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Bot.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/NormalBotAI.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Basket.h"
#include "simulation/Cone.h"
#include "simulation/CourtManager.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FloatingDunkBar.h"
#include "ui/UIButton.h"

namespace cs {

namespace {
/// Pixels from the stick's centre that push it all the way (its reach is 54 px at 720 high).
constexpr float kPush = 50.0f;
/// Within this many units of its spot the push eases off, so the player stops on it.
constexpr float kEaseDistance = 4.0f;
/// A shot meant to miss is let go this early: well outside any make window.
constexpr float kMissEarly = 0.4f;
/// A held shot the controls never took (they hid meanwhile) is let go after this many frames.
constexpr int kLongestHold = 180;
/// Frames a decision waits for the player to be able to carry it out before it is dropped.
constexpr int kDecisionPatience = 10;
/// Frames a tip is read before its continue button is clicked; a click that did not take is made
/// again after kTipRetryFrames.
constexpr int kTipReadFrames = 45, kTipRetryFrames = 40;
/// Where the tutorial's player shoots from: this far in front of the rim, well inside the two-point line.
constexpr float kShotDistance = 12.0f;

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

bool Locked(const Player* p) {
    const PlayerAgent* agent = p->GetPlayerAgent();
    return agent && agent->Locked();
}

/// In a Hotspots game: the live hotspot nearest the player, which a shot must be taken from.
const Hotspot* NearestHotspot(const Player* main) {
    HotspotsGameManager* mode = OptionalSingleton<HotspotsGameManager>();
    if (!mode) return nullptr;
    const Hotspot* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Hotspot>& r : mode->hotspots) {
        const Hotspot* h = r.get();
        if (!h || !h->Alive()) continue;
        const float d = (Flat(h->transform()->position()) - Flat(main->transform()->position())).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}

/// Room the walk leaves between the player's path and a cone (its trigger and the player's body).
constexpr float kConeClearance = 3.0f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

/// In a Hotspots game: where to walk to reach target without running into a cone, which costs the
/// ball: beside the nearest cone close to the straight path, else the target itself.
Vector2 AroundCones(const Player* main, Vector2 target) {
    HotspotsGameManager* mode = OptionalSingleton<HotspotsGameManager>();
    const Vector2 from = Flat(main->transform()->position());
    const float length = (target - from).magnitude();
    if (!mode || length < 1e-3f) return target;
    const Vector2 along = (target - from) / length;
    float nearest = length;
    Vector2 waypoint = target;
    for (const Ref<GameObject>& r : mode->hotspotObstacles) {
        const GameObject* go = r.get();
        if (!go || !go->activeInHierarchy() || !go->GetComponent<Cone>()) continue;
        const Vector2 cone = Flat(go->transform()->position());
        const float ahead = Dot(cone - from, along);
        const Vector2 beside = (cone - from) - along * ahead;
        if (ahead <= 0.0f || ahead >= nearest || beside.magnitude() >= kConeClearance) continue;
        Vector2 away{-along.y, along.x};
        if (Dot(away, beside) > 0.0f) away = -away;
        nearest = ahead;
        waypoint = cone + away * (1.2f * kConeClearance);
    }
    return waypoint;
}

/// In a Hotspots game: a ball on the hotspot rack, which walking into the rack hands over.
const Ball* RackBall(const Player* main) {
    BallRacks* racks = OptionalSingleton<BallRacks>();
    BallRack* rack = racks ? racks->hotspotRack.get() : nullptr;
    return rack ? rack->FindClosestBall(main->transform()->position()) : nullptr;
}
}  // namespace

RobotFinger::RobotFinger() {
    const char* at = std::getenv("CS_FINGER_STAYS_AT");
    const std::string_view where = at ? at : "";
    const std::pair<const char*, Stay> names[] = {{"level-bar", Stay::LevelBar},
                                                  {"reward-card", Stay::RewardCard},
                                                  {"scratched-card", Stay::ScratchedCard},
                                                  {"missions-card", Stay::MissionsCard},
                                                  {"results", Stay::Results}};
    for (const auto& [name, stay] : names)
        if (where == name) staysAt_ = stay;
}

RobotFinger::~RobotFinger() { Detach(); }

bool RobotFinger::StayIfAt(Stay where) {
    if (where != staysAt_) return false;
    if (!stayed_) {
        stayed_ = true;
        LiftAll();
        InputFeed::MouseButton(0, false);
        if (const char* mark = std::getenv("CS_FINGER_STAYED")) std::ofstream(mark) << "stayed\n";
        if (const char* close = std::getenv("CS_FINGER_CLOSES"); close && std::string_view(close) == "1")
            Application::Quit();
    }
    return true;
}

void RobotFinger::Click(const UIButton* button, int frame) {
    Camera* camera = button ? button->RaycastCamera() : nullptr;
    if (!camera) return;
    if (frame % kTipRetryFrames == kTipRetryFrames / 2) {
        const Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
        InputFeed::MouseMove({at.x, at.y});
        InputFeed::MouseButton(0, true);
    } else if (frame % kTipRetryFrames == kTipRetryFrames / 2 + 2) {
        InputFeed::MouseButton(0, false);
    }
}

Vector2 RobotFinger::Screen(Vector2 fraction) {
    return {fraction.x * static_cast<float>(cs::Screen::width), fraction.y * static_cast<float>(cs::Screen::height)};
}

Bot* RobotFinger::Brain() const { return brain_.get(); }

// ------------------------------------------------------------------ presses

void RobotFinger::Steer(Vector2 direction, float strength) {
    const Vector2 centre = Screen(VirtualFingers::layout->joystickCentre);
    if (direction.sqrMagnitude() < 1e-6f || strength <= 0.0f) {
        if (stickDown_) InputFeed::TouchUp(kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    if (!stickDown_) {
        InputFeed::TouchDown(kStickFinger, centre);
        stickDown_ = true;
        stickAt_ = centre;
        return;  // the stick takes the finger first, then follows it
    }
    // A press the stick did not take (it came while the controls slid in) is lifted and made again.
    Controller* controller = OptionalSingleton<Controller>();
    Joystick* stick = controller ? controller->joystick.get() : nullptr;
    if (stick && stick->GetInput().sqrMagnitude() == 0.0f) {
        if (++unheard_ > 3) {
            InputFeed::TouchUp(kStickFinger, stickAt_);
            stickDown_ = false;
            unheard_ = 0;
            return;
        }
    } else {
        unheard_ = 0;
    }
    stickAt_ = centre + direction.normalized() * (kPush * Mathf::Clamp01(strength));
    InputFeed::TouchMove(kStickFinger, stickAt_);
}

void RobotFinger::HoldRight(bool down) {
    if (down == rightDown_) return;
    const Vector2 at = Screen(VirtualFingers::layout->rightButton);
    if (down)
        InputFeed::TouchDown(kRightFinger, at);
    else
        InputFeed::TouchUp(kRightFinger, at);
    rightDown_ = down;
    rightTap_ = false;
}

void RobotFinger::TapRight() {
    HoldRight(true);
    rightTap_ = true;
}

void RobotFinger::TapLeft() {
    if (leftDown_) return;
    InputFeed::TouchDown(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = true;
}

void RobotFinger::LetGoOfTaps() {
    if (leftDown_) InputFeed::TouchUp(kLeftFinger, Screen(VirtualFingers::layout->leftButton));
    leftDown_ = false;
    if (barDown_) InputFeed::TouchUp(kBarFinger, Screen(VirtualFingers::layout->rightButton));
    barDown_ = false;
    if (tauntDown_) InputFeed::Key(KeyCode::Y, false);
    tauntDown_ = false;
    if (rightTap_) HoldRight(false);
}

void RobotFinger::LiftAll() {
    Steer({0.0f, 0.0f});
    HoldRight(false);
    LetGoOfTaps();
    pending_ = Press::None;
}

// ------------------------------------------------------------------ the brain

Bot* RobotFinger::Attach(Player* main) {
    if (brainPlayer_.get() == main && brain_) return brain_.get();
    Detach();
    Bot* brain = main->GetComponent<Bot>();
    if (!brain) brain = main->gameObject()->AddComponent<Bot>();
    brain->hands = this;
    if (PlayerAgent* agent = main->GetPlayerAgent()) agent->steeredByHand = true;
    brain_ = brain;
    brainPlayer_ = main;
    // Possession may have been handed out before the brain came: it learns whom it watches now.
    if (NormalBotAI* ai = brain->botAI.As<NormalBotAI>().get()) ai->ChangeTeamEvent(0);
    return brain;
}

void RobotFinger::Detach() {
    if (Bot* brain = brain_.get(); brain && brain->hands == this) brain->hands = nullptr;
    if (Player* p = brainPlayer_.get())
        if (PlayerAgent* agent = p->GetPlayerAgent()) agent->steeredByHand = false;
    brain_.Reset();
    brainPlayer_.Reset();
}

// Bots start and stop thinking with the game flow (jump ball, hand-over, end of game); the games
// without those let the brain think once play is on and nobody holds the players.
void RobotFinger::KeepThinking(Bot* brain, Player* main) {
    if (brain->IsThinking()) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court || !court->GameOn() || court->HandingOver() || Locked(main)) return;
    brain->StartThinking();
}

void RobotFinger::Decide(Press press) {
    if (pending_ != Press::None && pending_ != press) return;  // the first decision of a frame is pressed
    pending_ = press;
    pendingFrames_ = 0;
}

void RobotFinger::Shoot(bool willScore) {
    if (rightDown_) return;
    Decide(Press::Shoot);
    pendingScores_ = willScore;
}
void RobotFinger::Dunk() { Decide(Press::Dunk); }
void RobotFinger::Pass() { Decide(Press::Pass); }
void RobotFinger::Steal(Player*) { Decide(Press::Steal); }
void RobotFinger::Block(Player*) { Decide(Press::Block); }
void RobotFinger::Taunt() { Decide(Press::Taunt); }

// ------------------------------------------------------------------ one frame

void RobotFinger::Step() {
    if (stayed_) {  // a game left waiting: its frames at a window's pace
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    LetGoOfTaps();
    if (leftCooldown_ > 0) --leftCooldown_;
    if (AnswerTip() || AnswerLevel() || AnswerReward() || AnswerResults()) return;
    GameState* gs = GameState::i();
    Player* main = gs->MainPlayer().get();
    // The brain plays the court game; a Hotspots game is shots from the lit spots, and the tutorial
    // does as it is told.
    const bool hotspots = GameState::HotspotsGame();
    const bool tutorial = gs->GameType == GameType::Tutorial;
    const bool shootout = GameState::ShootoutGame();
    const bool ownRules = hotspots || tutorial || shootout;
    if (!main || ownRules) Detach();
    if (!main) {
        LiftAll();
        return;
    }
    Bot* brain = ownRules ? nullptr : Attach(main);
    if (!gs->GameActive) {
        LiftAll();
        return;
    }
    if (main->IsDunking()) {
        Steer({0.0f, 0.0f});
        HoldRight(false);
        pending_ = Press::None;
        TapDunkBar(main);
        return;
    }
    if (HoldShot()) return;
    if (hotspots) return PlayHotspots(main);
    if (tutorial) return PlayTutorial(main);
    if (shootout) return ShootFromSpots(main);
    KeepThinking(brain, main);
    PressDecision(main);
    Walk(main);
}

// Hotspots: take a ball from the rack, walk to the nearest lit spot and shoot on time; in the dunk
// round the button dunks while running at the basket.
void RobotFinger::PlayHotspots(Player* main) {
    if (!main->HoldsBall()) {
        const Ball* ball = RackBall(main);
        Steer(ball ? AroundCones(main, Flat(ball->transform()->position())) - Flat(main->transform()->position())
                   : Vector2{});
        return;
    }
    const Hotspot* hotspot = NearestHotspot(main);
    Basket* basket = main->TargetBasket();
    if (!hotspot && !basket) return;
    const Vector2 spot = hotspot ? Flat(hotspot->transform()->position()) : Flat(basket->RimCenterPosition());
    const Vector2 offset = spot - Flat(main->transform()->position());
    if (offset.magnitude() > 1.5f) {
        Steer(AroundCones(main, spot) - Flat(main->transform()->position()));
        // In the dunk round the button dunks near the basket; held as for a shot, it is a perfect shot
        // where it cannot. On the way to a lit spot past the basket it stays up.
        if (!hotspot && main->CanDunk(false)) HoldShotButton();
        return;
    }
    Steer({0.0f, 0.0f});
    if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
    HoldShotButton();
}

void RobotFinger::HoldShotButton() {
    AnimationManager* timing = OptionalSingleton<AnimationManager>();
    releaseAt_ = timing ? timing->perfectShotTime : 0.8f;
    heldFrames_ = 0;
    HoldRight(true);
}

bool RobotFinger::HoldShot() {
    if (!rightDown_ || rightTap_) return false;
    Controller* controller = OptionalSingleton<Controller>();
    const float held = controller ? controller->timeBetweenHitAndRelease : releaseAt_;
    if (held >= releaseAt_ - 0.5f * Time::deltaTime || ++heldFrames_ > kLongestHold) HoldRight(false);
    return true;
}

void RobotFinger::PressDecision(Player* main) {
    if (pending_ == Press::None) return;
    bool pressed = true;
    switch (pending_) {
        case Press::Shoot:
            pressed = main->CanShoot();
            if (pressed) {
                AnimationManager* timing = OptionalSingleton<AnimationManager>();
                const float perfect = timing ? timing->perfectShotTime : 0.8f;
                releaseAt_ = pendingScores_ ? perfect : perfect - kMissEarly;
                Steer({0.0f, 0.0f});
                HoldRight(true);
                heldFrames_ = 0;
            }
            break;
        case Press::Dunk:
            pressed = main->CanDunk(false);
            if (pressed) TapRight();
            break;
        case Press::Block: TapRight(); break;
        case Press::Pass:
        case Press::Steal: TapLeft(); break;
        case Press::Taunt:
            InputFeed::Key(KeyCode::Y, true);
            tauntDown_ = true;
            break;
        case Press::None: break;
    }
    if (pressed || ++pendingFrames_ > kDecisionPatience) pending_ = Press::None;
}

// The brain's walks: the spot or the ball it gave the agent, reached by pushing the stick toward it.
void RobotFinger::Walk(Player* main) {
    PlayerAgent* agent = main->GetPlayerAgent();
    if (rightDown_ || !agent || !agent->HandSteering()) {
        Steer({0.0f, 0.0f});
        return;
    }
    const Vector2 offset = Flat(agent->TargetPos()) - Flat(main->transform()->position());
    const float distance = offset.magnitude();
    Steer(offset, Mathf::Clamp(distance / kEaseDistance, 0.25f, 1.0f));
}

// The Shootout: to the own rack for a ball, then to the rack's hotspot to shoot from it.
void RobotFinger::ShootFromSpots(Player* main) {
    Vector2 target;
    bool found = false;
    if (main->HoldsBall()) {
        // Read in place: a conditional between the list and an empty one would copy it each frame.
        if (ShootoutGameManager* mode = OptionalSingleton<ShootoutGameManager>())
            for (const Ref<Hotspot>& h : mode->hotspots)
                if (h) {
                    target = Flat(h->transform()->position());
                    found = true;
                    break;
                }
    } else if (BallRacks* racks = OptionalSingleton<BallRacks>()) {
        for (const Ref<BallRack>& r : racks->aroundTheWorldRacks)
            if (BallRack* rack = r.get(); rack && rack->gameObject()->activeInHierarchy() && rack->Owner() == main &&
                                          rack->VisibleBalls() > 0) {
                target = Flat(rack->transform()->position());
                found = true;
                break;
            }
    }
    const Vector2 offset = target - Flat(main->transform()->position());
    if (!found || (!main->HoldsBall() && offset.magnitude() < 0.5f)) {
        Steer({0.0f, 0.0f});
        return;
    }
    if (offset.magnitude() > 0.6f) {
        // Slower near the spot, so the player stops on it rather than past it.
        Steer(offset, std::clamp(offset.magnitude() / 6.0f, 0.35f, 1.0f));
        return;
    }
    Steer({0.0f, 0.0f});
    if (main->HoldsBall() && main->CurrentSpeed() <= 0.0f && main->CanShoot()) HoldShotButton();
}

// The tutorial: fetch the loose ball (or ask the teammate holding it for a pass), shoot from in front
// of the basket, and run at the rim for the dunk it asks for.
void RobotFinger::PlayTutorial(Player* main) {
    if (!main->HoldsBall()) return FetchBall(main);
    Basket* basket = main->TargetBasket();
    if (!basket) return;
    const Vector3 rim = basket->RimCenterPosition();
    if (ToldToDunk(main)) {
        Steer(Flat(rim) - Flat(main->transform()->position()));
        if (main->CanDunk(false)) HoldShotButton();
        return;
    }
    const float towardCourt = rim.x > 0.0f ? -1.0f : 1.0f;
    const Vector2 offset = Vector2{rim.x + towardCourt * kShotDistance, 0.0f} - Flat(main->transform()->position());
    if (offset.magnitude() > 1.5f) return Steer(offset);
    Steer({0.0f, 0.0f});
    if (main->CurrentSpeed() > 0.0f || !main->CanShoot()) return;
    HoldShotButton();
}

void RobotFinger::FetchBall(Player* main) {
    Ball* ball = LooseBall(main);
    if (!ball) {
        Steer({0.0f, 0.0f});
        Player* mate = main->Teammate();
        if (mate && mate->HoldsBall() && mate->CanPass() && leftCooldown_ == 0) {
            TapLeft();
            leftCooldown_ = 60;
        }
        return;
    }
    const Vector2 offset = Flat(ball->transform()->position()) - Flat(main->transform()->position());
    Steer(offset);
    // A ball someone else holds is taken by a steal at close range.
    if (ball->GetState() == Ball::State::Holding && offset.magnitude() < 6.0f && leftCooldown_ == 0) {
        TapLeft();
        leftCooldown_ = 30;
    }
}

Ball* RobotFinger::LooseBall(const Player* main) {
    BallManager* pool = OptionalSingleton<BallManager>();
    if (!pool || !main) return nullptr;
    Ball* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Ball>& r : pool->Balls()) {
        Ball* b = r.get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        if (b->GetState() != Ball::State::Free && b->GetState() != Ball::State::Holding) continue;
        if (b->GetState() == Ball::State::Holding && b->Owner() && b->Owner()->TeamNum() == main->TeamNum()) continue;
        const float d = (Flat(b->transform()->position()) - Flat(main->transform()->position())).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

bool RobotFinger::AnswerTip() {
    Tutorial* tip = Tutorial::Exists() ? Tutorial::i() : nullptr;
    if (!tip || !tip->WaitingOnAction()) {
        if (tipFrames_ > kTipReadFrames) InputFeed::MouseButton(0, false);
        tipFrames_ = 0;
        return false;
    }
    LiftAll();
    ++tipFrames_;
    if (tipFrames_ == kTipReadFrames) {
        UIButton* button = tip->gameObject()->GetComponentInChildren<UIButton>();
        Camera* camera = button ? button->RaycastCamera() : nullptr;
        if (!camera) return true;
        const Vector3 at = camera->WorldToScreenPoint(button->transform()->position());
        tipClickAt_ = {at.x, at.y};
        InputFeed::MouseMove(tipClickAt_);
        InputFeed::MouseButton(0, true);
    } else if (tipFrames_ == kTipReadFrames + 2) {
        InputFeed::MouseButton(0, false);
    } else if (tipFrames_ > kTipReadFrames + kTipRetryFrames) {
        tipFrames_ = 0;
    }
    return true;
}

bool RobotFinger::AnswerLevel() {
    LevelingScreen* level = LevelingScreen::Exists() ? LevelingScreen::i() : nullptr;
    if (!level || !level->Visible()) {
        if (levelFrames_ > 0) InputFeed::MouseButton(0, false);
        levelFrames_ = 0;
        return false;
    }
    LiftAll();
    UIButton* next = level->continueButton.get();
    if (!next || !next->Visible() || !next->RaycastCamera() || StayIfAt(Stay::LevelBar)) return true;
    // The filled bar is read for a moment, then continue is clicked (again, should a click not take).
    Click(next, levelFrames_++);
    return true;
}

bool RobotFinger::AnswerReward() {
    RewardScreen* reward = RewardScreen::Exists() ? RewardScreen::i() : nullptr;
    if (!reward || !reward->Visible()) {
        if (scratchFrames_ > 0 || continueFrames_ > 0) InputFeed::MouseButton(0, false);
        scratchFrames_ = continueFrames_ = 0;
        return false;
    }
    LiftAll();
    if (!reward->RewardsPlaced() || reward->scratchOffItems.empty()) return true;
    auto onScreen = [](const UIButton* b, Vector3 world) {
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(world);
        return Vector2{p.x, p.y};
    };
    if (!reward->hasScratched) {
        if (StayIfAt(Stay::RewardCard)) return true;
        // One coating vertex of the middle card a frame, the press held; the card counts once let go. A
        // card a player has begun keeps the others from being scratched: that one is finished instead.
        ScratchOffItem* card = reward->scratchOffItems[reward->scratchOffItems.size() / 2].get();
        for (const Ref<ScratchOffItem>& begun : reward->scratchOffItems)
            if (begun && begun->isScratching) card = begun.get();
        if (!card || !card->RaycastCamera() || card->vertices.empty() || !card->meshFilter) return true;
        const size_t frame = static_cast<size_t>(scratchFrames_++);
        if (frame < card->vertices.size()) {
            const Vector3 vertex = card->vertices[frame];
            InputFeed::MouseMove(onScreen(card, card->meshFilter->transform()->TransformPoint(vertex)));
            InputFeed::MouseButton(0, true);
        } else {
            InputFeed::MouseButton(0, false);
            if (frame > card->vertices.size() + 10) scratchFrames_ = 0;
        }
        return true;
    }
    // Scratched: let go, then click continue (again, should a click not take).
    const int frame = continueFrames_++;
    if (frame == 0) InputFeed::MouseButton(0, false);
    UIButton* next = reward->continueButton.get();
    if (!next || !next->Visible() || !next->RaycastCamera() || StayIfAt(Stay::ScratchedCard)) return true;
    Click(next, frame);
    return true;
}

bool RobotFinger::AnswerResults() {
    if (!StaysPastTheResults()) return false;
    EndGameScreen* results = EndGameScreen::Current();
    if (!results || !results->Visible) return false;
    LiftAll();
    if (StayIfAt(Stay::Results)) return true;
    MissionsScreen* missions = MissionsScreen::Exists() ? MissionsScreen::i() : nullptr;
    if (missions && missions->Visible()) return StayIfAt(Stay::MissionsCard);
    Transform* panel = results->challengesTransform.get();
    Transform* stats = panel ? panel->Find("Stats") : nullptr;
    Click(stats ? stats->gameObject()->GetComponent<UIButton>() : nullptr, resultsFrames_++);
    return true;
}

bool RobotFinger::ToldToDunk(const Player* main) {
    TutorialManager* tutorial = TutorialManager::Exists() ? TutorialManager::i() : nullptr;
    return tutorial && tutorial->IsActive() && tutorial->CanDunk() && main->DunkPower() >= 1.0f;
}

void RobotFinger::TapDunkBar(Player* main) {
    FloatingDunkBar* bar = OptionalSingleton<FloatingDunkBar>();
    if (!bar || bar->ShootingPlayer() != main || !bar->barTransform || !bar->targetBarTransform) return;
    if (std::fabs(bar->barTransform->position().x - bar->targetBarTransform->position().x) < 0.3f) {
        InputFeed::TouchDown(kBarFinger, Screen(VirtualFingers::layout->rightButton));
        barDown_ = true;
    }
}

}  // namespace cs
