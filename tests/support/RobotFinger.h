#pragma once
// A robot finger on the on-screen controls: the bot brain decides for the main player, and the finger
// turns each decision into joystick and button presses through the input layer, as a person's fingers
// do, so the main player is played through the controller path. The brain sits on the main player as
// its bot with these hands; its walks become joystick pushes toward the spot it picked, its shots a
// hold of the shoot button released on time (or early, for a shot it meant to miss), its passes and
// steals taps of the left button, its blocks and dunks taps of the right one, and the dunk bar is
// tapped as it crosses. A tip that waits for the player is read for a moment and dismissed with a
// click on its continue button, the controls let go meanwhile; the level screen after a game is
// closed with its continue button once the bar has filled; an open reward window has a card
// scratched with the pointer and its continue button clicked. In a Shootout it takes balls from its
// own rack and shoots from the rack's hotspot.
//
// For the tests that end a game during its end, as a player who walks away: CS_FINGER_STAYS_AT names
// a point of the end where the finger stops answering and stays: "level-bar" (its continue button
// up), "reward-card" (the cards dealt, none scratched), "scratched-card" (its continue button up),
// "missions-card" (opened by the results' STATS button) or "results". There it makes the file that
// CS_FINGER_STAYED names, closes the game with CS_FINGER_CLOSES=1 (the quit a window's close asks
// for), and from then on lets the frames go at a window's pace, so a test has time to stop it there.
#include "platform/core/Object.h"
#include "platform/core/Math.h"
#include "players/BotHands.h"

namespace cs {

class Ball;
class Bot;
class Player;
class UIButton;

class RobotFinger : public BotHands {
public:
    /// Finger ids clear of the mouse (0) and the desktop's virtual fingers (10 and up).
    static constexpr int kStickFinger = 31, kRightFinger = 32, kLeftFinger = 33, kBarFinger = 34;

    /// Reads where to stay in a game's end (CS_FINGER_STAYS_AT), if anywhere.
    RobotFinger();
    RobotFinger(const RobotFinger&) = delete;
    RobotFinger& operator=(const RobotFinger&) = delete;
    /// Takes the hands off the brain, which then acts on its player by itself again.
    ~RobotFinger() override;

    /// Pushes the joystick toward a direction in court x and z, strength 0..1 of its reach (zero lets go).
    void Steer(Vector2 direction, float strength = 1.0f);
    void HoldRight(bool down);
    /// One press of the left button, let go the next frame.
    void TapLeft();
    /// Lets go of everything.
    void LiftAll();

    /// One frame of play for the main player; call once per frame before the engine steps.
    void Step();

    /// The brain on the main player (none before the first player or after it went).
    Bot* Brain() const;
    /// Where the game's end is left waiting (CS_FINGER_STAYS_AT).
    enum class Stay { None, LevelBar, RewardCard, ScratchedCard, MissionsCard, Results };
    Stay StaysAt() const { return staysAt_; }
    /// The finger stays past the results: the game is to go on after its end screen shows.
    bool StaysPastTheResults() const { return staysAt_ == Stay::MissionsCard || staysAt_ == Stay::Results; }

    void Shoot(bool willScore) override;
    void Dunk() override;
    void Pass() override;
    void Steal(Player* target) override;
    void Block(Player* target) override;
    void Taunt() override;

private:
    enum class Press { None, Shoot, Dunk, Pass, Steal, Block, Taunt };

    Bot* Attach(Player* main);
    void Detach();
    void KeepThinking(Bot* brain, Player* main);
    void LetGoOfTaps();
    bool HoldShot();
    void PressDecision(Player* main);
    void Walk(Player* main);
    void PlayHotspots(Player* main);
    void PlayTutorial(Player* main);
    void ShootFromSpots(Player* main);
    void FetchBall(Player* main);
    static Ball* LooseBall(const Player* main);
    /// Deals with a waiting tip; true while one is up.
    bool AnswerTip();
    /// Closes the level screen once its bar has filled; true while it is up.
    bool AnswerLevel();
    /// Deals with an open reward window; true while one is up.
    bool AnswerReward();
    /// Opens the missions card from the results, when the finger is to stay there; true while the results are up.
    bool AnswerResults();
    /// At its waiting point: stays there from now on; true when where is that point.
    bool StayIfAt(Stay where);
    /// Clicks button, again every kTipRetryFrames should a click not take; frame counts the frames spent on it.
    static void Click(const UIButton* button, int frame);
    /// The tutorial has asked for a dunk and the bar is full.
    static bool ToldToDunk(const Player* main);
    void HoldShotButton();
    void TapRight();
    void TapDunkBar(Player* main);
    void Decide(Press press);
    static Vector2 Screen(Vector2 fraction);

    Ref<Bot> brain_;
    Ref<Player> brainPlayer_;
    Press pending_ = Press::None;
    bool pendingScores_ = true;
    int pendingFrames_ = 0;
    /// Seconds of game time after the press at which the held shot is let go.
    float releaseAt_ = 0.0f;
    int heldFrames_ = 0;
    bool stickDown_ = false;
    Vector2 stickAt_;
    int unheard_ = 0;
    bool rightDown_ = false;
    bool rightTap_ = false;
    bool leftDown_ = false;
    bool barDown_ = false;
    bool tauntDown_ = false;
    int leftCooldown_ = 0;
    int tipFrames_ = 0;
    int scratchFrames_ = 0, continueFrames_ = 0, levelFrames_ = 0;
    Vector2 tipClickAt_;
    Stay staysAt_ = Stay::None;
    bool stayed_ = false;
    int resultsFrames_ = 0;
};

}  // namespace cs
