#pragma once
// A crawler over the shipped game's screens: it opens the game as a player does (start scene, logo,
// "Hangar"), lists what a player could do at each step (every shown, enabled button that is the first
// thing its own click ray hits at its centre, the back key, Tab, Enter and, while a game is on,
// "play on" with the robot finger) and does one of them through the input layer. It explores
// breadth-first from the title to a bounded depth and takes seeded random walks, and after every
// step checks a few invariants; each failure carries the path of actions from the title, which
// Replay plays again. The graph of states and actions it saw can be written as a DOT file.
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
#include "support/TestWorld.h"

namespace cs {
class RecordingUrlOpener;
class Rooms;
}

namespace cs::test {

/// One thing a player can do.
struct CrawlAction {
    enum class Kind { Click, Back, Tab, Enter, PlayOn };
    Kind kind = Kind::Click;
    /// The clicked button's object path.
    std::string button;

    /// "click PATH", "back", "tab", "enter" or "play on".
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
        /// Seconds of play one "play on" lasts at most.
        float playOnSeconds = 40.0f;
        /// Steps a way back to the main menu may take.
        int wayHomeSteps = 10;
    };

    explicit Crawler(uint32_t seed = 1);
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

    /// Breadth-first from the title: every action of every state up to depth actions away.
    void ExploreBreadthFirst(int depth, int maxStates = 200);
    /// A seeded random walk of that many steps from a fresh game.
    void RandomWalk(uint32_t seed, int steps);

    /// The graph as DOT and a short summary beside it (name.dot, name.txt).
    void WriteGraph(const std::filesystem::path& folder, const std::string& name) const;
    /// Every failure, one block each.
    std::string Report() const;

    const std::vector<CrawlFailure>& failures() const { return failures_; }
    size_t StateCount() const { return states_.size(); }
    size_t EdgeCount() const { return edges_.size(); }
    size_t ChecksRun() const { return checks_; }
    const std::vector<std::string>& path() const { return path_; }
    TestWorld& world() { return *world_; }

    Limits limits;
    /// Saved values of a returning player, written before the game opens.
    std::function<void()> saved;

private:
    struct Snapshot;
    struct Modal;
    struct Question;

    Snapshot Snap();
    Modal ModalUp();
    void Settle();
    void Click(const std::string& button, bool& heard);
    void Key(int key);
    void PlayOn();
    /// Records a failure once per invariant and subject (the detail when no subject is given).
    void Fail(const std::string& invariant, const std::string& detail, const std::string& subject = {});
    void CheckLog();
    /// At a settled state: a game on and not paused shows its controls.
    void CheckPlayable();
    void CheckTitleCourt(const Snapshot& before, const Snapshot& after);
    void Record(const std::string& from, const CrawlAction& action, const std::string& to);
    std::string Court();

    uint32_t seed_;
    std::unique_ptr<PrefsSandbox> sandbox_;
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<RobotFinger> finger_;
    RecordingUrlOpener* pages_ = nullptr;
    /// The other end of the online room link, where nobody plays.
    std::unique_ptr<Rooms> emptyRoom_;
    std::unique_ptr<Subscription> newGame_;
    /// Seconds of play of the current game since the main player last held a ball.
    float playedWithoutBall_ = 0.0f;
    static constexpr float kBallWithin = 60.0f;
    std::vector<std::string> path_;
    std::vector<CrawlFailure> failures_;
    std::set<std::string> reported_;
    size_t logSeen_ = 0;
    size_t checks_ = 0;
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
