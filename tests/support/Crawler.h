#pragma once
// A crawler over the shipped game's screens: it opens the game as a player does (start scene, logo,
// "Hangar") on a saved profile, lists what a player could do at each step and does one of them
// through the input layer (CrawlActions.h), after the game settled or at a moment inside a screen's
// way in or out. It explores breadth-first from the title to a bounded depth, trying the back key and
// the offered buttons inside each transition, and takes seeded walks that favour what they have not
// tried; after every step it checks the invariants that apply (CrawlInvariants.h). Each failure
// carries the path of actions from the title, which Replay plays again. It keeps which of the shipped
// screens it reached and by what path, and the graph of states and actions.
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
#include "support/CrawlActions.h"
#include "support/CrawlInvariants.h"
#include "support/CrawlOpponent.h"
#include "support/CrawlProfiles.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs {
class RecordingUrlOpener;
class ScriptedAlerts;
class ScriptedLeaderboards;
class Rooms;
}

namespace cs::test {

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

    /// A fresh game at the title's main menu (a first start: at the tutorial's first tip); false when
    /// the game did not get there.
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
    /// The app's own quit where the game stands (the store closed as a quit closes it), then a new start
    /// on the same data folder: the store must hold what the game held at the quit, the new start's
    /// title must show it (coins and level) and leave it as it was. False when the new start did not
    /// reach the title.
    bool QuitAndStartAgain();
    /// Tries the ways back a player has (the back key, Done, Quit, Continue, ...) until the main
    /// menu shows; reports a dead end when it does not within the limit.
    bool FindWayHome();

    /// Breadth-first from the title, or from where the actions named in start lead: every action of
    /// every state up to depth actions away (of the states expandOnly accepts, when given); with
    /// probeTransitions, at each new screen change (up to maxProbes of them) also the back key and each
    /// offered button at a few moments inside it.
    void ExploreBreadthFirst(int depth, int maxStates = 200, bool probeTransitions = false, int maxProbes = 1000,
                             const std::vector<std::string>& start = {},
                             const std::function<bool(const std::string&)>& expandOnly = {});
    /// A seeded random walk of that many steps from a fresh game.
    void RandomWalk(uint32_t seed, int steps);
    /// A seeded walk of that many actions that presses every button it finds (going back by the ways it
    /// knows to where one is left), plays games on to their end, goes home by the ways back once
    /// nothing is left within reach and, at a share of its steps, acts inside the transition.
    /// It begins with the actions named in start.
    void GuidedWalk(uint32_t seed, int steps, const std::vector<std::string>& start = {});

    /// Moments inside a transition, in seconds after the action that started it, where probes act.
    static constexpr float kTransitionMoments[] = {0.1f, 0.4f, 0.8f, 1.2f};
    /// Presses a walk makes inside each screen change it knows: the back key 0.1 s in, the button
    /// pressed twice in one frame and kFramesApart frames apart, the back key 0.4 s in.
    static constexpr int kProbesPerChange = 4, kFramesApart = 6;

    /// The graph as DOT and a short summary beside it (name.dot, name.txt).
    void WriteGraph(const std::filesystem::path& folder, const std::string& name) const;
    /// Every failure, one block each.
    std::string Report() const;

    /// Counts one check of an invariant that applied.
    void Checked(const std::string& invariant) { ++checks_[invariant]; }
    /// Records a failure once per invariant and subject (the detail when no subject is given).
    void Fail(const std::string& invariant, const std::string& detail, const std::string& subject = {});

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
    CrawlMemory& memory() { return memory_; }
    CrawlVisits& visits() { return visits_; }
    const CrawlVisits& visits() const { return visits_; }

    Limits limits;
    /// Saved values of a returning player, written before the game opens.
    std::function<void()> saved;
    /// Run in the game once the title's main menu shows (a test plants a fault with it).
    std::function<void()> planted;
    /// A walk ends once this invariant reports a failure (a test that plants a fault for it).
    std::string stopAt;
    /// A walk keeps to the actions this accepts (all when empty): an online crawl to the online play.
    std::function<bool(const CrawlAction&)> keepTo;
    /// States in the store are told apart by their tab's page, whether an item is chosen and whether
    /// Unlock is offered too.
    bool storePlaces = false;
    /// Online games find a second player (CrawlOpponent.h) in the room, not an empty one; the player
    /// answers the device's alerts and the opponent may leave at any moment.
    bool online = false;

private:
    void Close();
    /// A new world on the store as it is: the title (or, for a first start, the tutorial's first tip).
    bool Start(bool firstStart);
    /// The start scene as a first start runs it: the logo, then the forced tutorial up to its first tip.
    bool OpenFirstStart();
    CrawlSnapshot Snap();
    void NoteReached();
    /// Runs every invariant on what the step did.
    void Judge(const CrawlStep& step);
    /// The probe-th press inside the screen change the action makes (see kProbesPerChange); false
    /// when that press does not apply to the action (a double press of a key).
    bool PressInsideTheChange(const CrawlAction& action, int probe);
    /// Tries the back key and each offered button at each moment inside the transition that the
    /// action makes from the state base leads to.
    void ProbeTransition(const std::vector<std::string>& base, const CrawlAction& action);
    void Record(const std::string& from, const CrawlAction& action, const std::string& to);

    uint32_t seed_;
    CrawlProfile profile_;
    /// Where the profile's saved store is kept between the crawl's games.
    std::unique_ptr<TempFolder> profileFolder_;
    std::unique_ptr<PrefsSandbox> sandbox_;
    /// A fresh title's court, for a first start that reaches the title after the tutorial.
    std::string firstStartCourt_;
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<CrawlHands> hands_;
    RecordingUrlOpener* pages_ = nullptr;
    ScriptedLeaderboards* boards_ = nullptr;
    /// The other end of the online room link, where nobody plays or the opponent does.
    std::unique_ptr<Rooms> emptyRoom_;
    std::unique_ptr<CrawlOpponent> opponent_;
    ScriptedAlerts* alerts_ = nullptr;
    std::unique_ptr<Subscription> newGame_;
    CrawlMemory memory_;
    CrawlVisits visits_;
    /// The last step that let the game settle: whether it was the one before, and where it stood.
    bool lastStepSettled_ = true;
    std::string restedAt_, restedSignature_;
    std::vector<std::string> path_;
    std::vector<CrawlFailure> failures_;
    std::set<std::string> reported_;
    /// Actions done since the crawler was made.
    size_t stepsDone_ = 0;
    std::map<std::string, size_t> checks_;
    std::map<std::string, std::vector<std::string>> reached_;
    std::set<std::string> dialogsSeen_;
    /// Screen changes already probed inside their transition.
    std::set<std::pair<std::string, std::string>> probed_;

    /// A state seen: the first path that reached it, and its number in the graph.
    struct StateInfo {
        std::vector<std::string> path;
        size_t order = 0;
    };
    std::map<std::string, StateInfo> states_;
    std::set<std::pair<std::string, std::pair<std::string, std::string>>> edges_;
};

}  // namespace cs::test
