#pragma once
// A crawler over the shipped game's screens: it opens the game as a player does (start scene, logo,
// "Hangar") on a saved profile, lists what a player could do at each step (every shown, enabled button
// that is the first thing its own click ray hits at its centre, the back key, Tab, Enter and, while a
// game is on, "play on" with the robot finger) and does one of them through the input layer, after
// the game settled or at a moment inside a screen's way in or out. It explores breadth-first from the
// title to a bounded depth, trying the back key and the offered buttons inside each transition, and
// takes seeded walks that favour what they have not tried; after every step it checks the invariants
// that apply. Each failure carries the path of actions from the title, which Replay plays again. It
// keeps which of the shipped screens it reached and by what path, and the graph of states and actions.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/PrefsSandbox.h"
#include "platform/core/Event.h"
#include "support/RobotFinger.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs {
class RecordingUrlOpener;
class ScriptedLeaderboards;
class Rooms;
}

namespace cs::test {

/// The saved player a crawl starts from, made through the game's own saving code.
enum class CrawlProfile {
    Fresh,        ///< nothing saved but the finished tutorial
    Rich,         ///< coins for any purchase
    LevelUpNext,  ///< the level bar all but full: the next game raises the level
    MidSeries,    ///< four matches of the team-match series played
    AllUnlocked,  ///< every team, shoe, ball and dunk owned
};
std::string ProfileName(CrawlProfile profile);

/// One thing a player can do.
struct CrawlAction {
    enum class Kind { Click, Back, Tab, Enter, PlayOn };
    Kind kind = Kind::Click;
    /// The clicked button's object path.
    std::string button;
    /// Seconds the game runs after the action before the next one; below 0 until it settles.
    float after = -1.0f;

    /// "click PATH", "back", "tab", "enter" or "play on", with " ~0.4" when the next step comes 0.4 s
    /// after it.
    std::string Name() const;
    static CrawlAction Parse(const std::string& name);
};

/// An invariant that did not hold, with the actions from the title that led to it.
struct CrawlFailure {
    std::string invariant;
    std::string detail;
    std::vector<std::string> path;
    std::string Text() const;
};

class Crawler {
public:
    /// Bounds of one crawl.
    struct Limits {
        /// Seconds of play one "play on" lasts at most (a game with an end of its own stops there).
        float playOnSeconds = 40.0f;
        /// Steps a way back to the main menu may take.
        int wayHomeSteps = 10;
    };

    explicit Crawler(uint32_t seed = 1, CrawlProfile profile = CrawlProfile::Fresh);
    ~Crawler();

    /// A fresh game at the title's main menu; false when the game did not get there.
    bool Open();
    /// What a player could do now.
    std::vector<CrawlAction> Actions();
    /// Does the action through the input layer, lets the game settle and checks every invariant.
    /// Returns the signature of the state reached.
    std::string Do(const CrawlAction& action);
    /// The signature of the current state: scene, screens shown, title state, game type and phase.
    std::string Signature();
    /// Opens a fresh game and does the actions by name; false when one of them is not on offer.
    bool Replay(const std::vector<std::string>& path);
    /// The current state is the title's main menu with no game on.
    bool AtMainMenu();
    /// Tries the ways back a player has (the back key, Done, Quit, Continue, ...) until the main
    /// menu shows; reports a dead end when it does not within the limit.
    bool FindWayHome();

    /// Breadth-first from the title: every action of every state up to depth actions away; with
    /// probeTransitions, at each new screen change (up to maxProbes of them) also the back key and each
    /// offered button at a few moments inside it.
    void ExploreBreadthFirst(int depth, int maxStates = 200, bool probeTransitions = false, int maxProbes = 1000);
    /// A seeded random walk of that many steps from a fresh game.
    void RandomWalk(uint32_t seed, int steps);
    /// A seeded walk of that many actions that presses every button it finds (going back by the ways it
    /// knows to where one is left), plays games on to their end, goes home by the ways back once
    /// nothing is left within reach and, at a share of its steps, acts inside the transition.
    /// It begins with the actions named in start.
    void GuidedWalk(uint32_t seed, int steps, const std::vector<std::string>& start = {});

    /// Moments inside a transition, in seconds after the action that started it, where probes act.
    static constexpr float kTransitionMoments[] = {0.1f, 0.4f, 0.8f, 1.2f};

    /// The graph as DOT and a short summary beside it (name.dot, name.txt).
    void WriteGraph(const std::filesystem::path& folder, const std::string& name) const;
    /// Every failure, one block each.
    std::string Report() const;

    const std::vector<CrawlFailure>& failures() const { return failures_; }
    size_t StateCount() const { return states_.size(); }
    size_t EdgeCount() const { return edges_.size(); }
    /// The checks that applied, in all and per invariant.
    size_t ChecksRun() const;
    const std::map<std::string, size_t>& checks() const { return checks_; }
    /// Each shipped screen reached, with the first path that showed one of its buttons.
    const std::map<std::string, std::vector<std::string>>& reached() const { return reached_; }
    /// Per shipped screen: reached and by what path, or not and why (whyNot names the reasons known).
    std::string ReachReport(const std::map<std::string, std::string>& whyNot = {}) const;
    /// Titles of the dialogs that showed.
    const std::set<std::string>& dialogsSeen() const { return dialogsSeen_; }
    const std::vector<std::string>& path() const { return path_; }
    TestWorld& world() { return *world_; }

    Limits limits;
    /// Saved values of a returning player, written before the game opens.
    std::function<void()> saved;
    /// Run in the game once the title's main menu shows (a test plants a fault with it).
    std::function<void()> planted;

private:
    struct Snapshot;
    struct Modal;
    struct Question;

    Snapshot Snap();
    Modal ModalUp();
    void Settle(float after);
    /// Presses the button when it is on offer now; false when it is not (nothing was pressed).
    bool Click(const std::string& button, float after, std::set<std::string>& heard, std::string& glance);
    /// What shows, for telling a press that changed something.
    std::string Shown();
    void Key(int key, float after);
    void PlayOn(float after);
    /// The profile's saved store, built once and copied into each fresh sandbox.
    void RestoreProfile();
    void BuildProfile();
    /// Counts one check of an invariant that applied.
    void Checked(const std::string& invariant) { ++checks_[invariant]; }
    void NoteReached();
    /// At a settled state of the title's menus: the main menu stands alone, a sub-menu offers a way back.
    void CheckMenus();
    /// Tries the back key and each offered button at each moment inside the transition that the
    /// action makes from the state base leads to.
    void ProbeTransition(const std::vector<std::string>& base, const CrawlAction& action);
    /// Records a failure once per invariant and subject (the detail when no subject is given).
    void Fail(const std::string& invariant, const std::string& detail, const std::string& subject = {});
    void CheckLog();
    /// At a settled state: a game on and not paused shows its controls.
    void CheckPlayable();
    void CheckTitleCourt(const Snapshot& after);
    void Record(const std::string& from, const CrawlAction& action, const std::string& to);
    std::string Court();

    uint32_t seed_;
    CrawlProfile profile_;
    /// Where the profile's saved store is kept between the crawl's games.
    std::unique_ptr<TempFolder> profileFolder_;
    std::unique_ptr<PrefsSandbox> sandbox_;
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<RobotFinger> finger_;
    RecordingUrlOpener* pages_ = nullptr;
    ScriptedLeaderboards* boards_ = nullptr;
    /// Seconds after a press when the crawler glances at what shows.
    static constexpr float kGlance = 0.05f;
    /// The other end of the online room link, where nobody plays.
    std::unique_ptr<Rooms> emptyRoom_;
    std::unique_ptr<Subscription> newGame_;
    /// Seconds of play of the current game since the main player last held a ball.
    float playedWithoutBall_ = 0.0f;
    static constexpr float kBallWithin = 60.0f;
    /// Seconds one "play on" lasts at most in practice or at the reward window.
    static constexpr float kEndlessPlayOn = 30.0f;
    std::vector<std::string> path_;
    std::vector<CrawlFailure> failures_;
    std::set<std::string> reported_;
    size_t logSeen_ = 0;
    /// Actions done since the crawler was made.
    size_t stepsDone_ = 0;
    /// The last action waited for its screen to settle: a press after a timed one may land in a
    /// button's listening wait.
    bool lastSettled_ = true;
    std::map<std::string, size_t> checks_;
    std::map<std::string, std::vector<std::string>> reached_;
    std::set<std::string> dialogsSeen_;
    /// Screen changes already probed inside their transition.
    std::set<std::pair<std::string, std::string>> probed_;
    /// Clips of the interface's own click sounds: every button's and the UI manager's button sounds.
    std::set<const void*> clickClips_;
    /// What the title court holds when the game opens.
    std::string cleanCourt_;
    std::unique_ptr<Question> question_;

    /// A state seen: the first path that reached it, and its number in the graph.
    struct StateInfo {
        std::vector<std::string> path;
        size_t order = 0;
    };
    std::map<std::string, StateInfo> states_;
    std::set<std::pair<std::string, std::pair<std::string, std::string>>> edges_;
};

}  // namespace cs::test
