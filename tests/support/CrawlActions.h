#pragma once
// What a player can do, as the crawler does it: a click on a button a click reaches, the back key,
// Tab, Enter and, while a game is on or the reward window is open, "play on" with the robot finger;
// in an online crawl also the answer to a device alert, waiting while a match is set up, and the
// opponent leaving.
// The hands do one through the input layer, after the game settled or at a moment inside the screen
// change it starts, and tell what they heard and saw on the way.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/RobotFinger.h"
#include "support/TestWorld.h"

namespace cs {
class ScriptedAlerts;
}

namespace cs::test {

class CrawlOpponent;

/// One thing a player can do.
struct CrawlAction {
    enum class Kind { Click, Back, Tab, Enter, PlayOn, Answer, OpponentLeaves };
    Kind kind = Kind::Click;
    /// The clicked button's object path; the alert's button an answer presses.
    std::string button;
    /// Seconds the game runs after the action before the next one; below 0 until it settles.
    float after = -1.0f;
    /// A click pressed twice: the second press queued in the same frame as the first (the input
    /// layer gives each press and release a frame of its own), or this many frames after its release.
    bool twice = false;
    int framesApart = 0;

    /// "click PATH", "back", "tab", "enter", "play on", "answer LABEL" or "the opponent leaves", with
    /// " twice" or " twice, 6 frames apart" for a double press and " ~0.4" when the next step comes 0.4 s
    /// after it.
    std::string Name() const;
    static CrawlAction Parse(const std::string& name);
    bool Settled() const { return after < 0.0f; }
};

/// What the hands met while doing an action.
struct CrawlDeed {
    /// A click found its button on offer and pressed it.
    bool pressed = false;
    /// The sounds a press started, but the interface's own clicks.
    std::set<std::string> heard;
    /// What showed a moment after a press (what moves and fades back, a tab's bounce, shows here).
    std::string glance;
    /// A "play on": seconds of play, the game's type, and whether the controls showed and the main
    /// player held a ball meanwhile.
    float played = 0.0f;
    std::string gameType;
    bool controlsShown = false, ballHeld = false;
};

class CrawlHands {
public:
    /// Seconds after a press when the hands glance at what shows.
    static constexpr float kGlance = 0.05f;
    /// Seconds one "play on" lasts at most in practice or at the reward window.
    static constexpr float kEndlessPlayOn = 30.0f;
    /// Seconds a wait for an online match lasts at most (the search, the title's reload, the
    /// handshake, the versus screen and the countdown).
    static constexpr float kMatchSetUp = 40.0f;

    explicit CrawlHands(TestWorld& world);
    ~CrawlHands();
    CrawlHands(const CrawlHands&) = delete;
    CrawlHands& operator=(const CrawlHands&) = delete;

    /// Notes the interface's own click sounds (every button's and the UI manager's) of the scene open.
    void LearnClickSounds();
    /// An online crawl: the device's alerts the player answers, and the opponent that can leave.
    void PlayOnline(ScriptedAlerts* alerts, CrawlOpponent* opponent) {
        alerts_ = alerts;
        opponent_ = opponent;
    }
    /// What a player could do now.
    std::vector<CrawlAction> Offered();
    /// Does the action; a "play on" lasts up to playOnSeconds (a game with an end of its own stops there).
    CrawlDeed Do(const CrawlAction& action, float playOnSeconds);
    /// Lets the game run after seconds when given, else until the next thing a player can press.
    void Settle(float after);

private:
    bool Click(const CrawlAction& action, CrawlDeed& deed);
    void Key(int key, float after);
    void PlayOn(float seconds, float after, CrawlDeed& deed);
    /// Waits while an online match is set up: until a game plays or something new can be pressed.
    void WaitForTheMatch(float after);

    TestWorld& world_;
    std::unique_ptr<RobotFinger> finger_;
    /// Clips of the interface's own click sounds.
    std::set<const void*> clickClips_;
    ScriptedAlerts* alerts_ = nullptr;
    CrawlOpponent* opponent_ = nullptr;
};

}  // namespace cs::test
