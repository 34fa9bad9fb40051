#pragma once
// The invariants the crawler checks after every step, each a small named piece: it looks at what
// the step did, counts a check only where it applies and reports what did not hold. What they keep
// between steps is in the crawl's memory.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/CrawlActions.h"
#include "support/CrawlView.h"
#include "support/CrawlVisit.h"
#include "support/TestWorld.h"

namespace cs::test {

class Crawler;

/// What one step did, as the invariants see it.
struct CrawlStep {
    CrawlAction action;
    CrawlSnapshot before, after;
    /// The modal panels up before the step, and whether the click was on one of them.
    CrawlModal modal;
    bool inModal = false;
    /// The click was on the store tile its tab had chosen already.
    bool chosen = false;
    CrawlDeed deed;
    /// The game asked to quit during the step.
    bool quit = false;
    /// The step before this one let the game settle: this one starts from a state at rest, not from
    /// inside a screen change (where a button may not listen yet).
    bool fromRest = true;
    /// Where the last step that let the game settle stood (CrawlVisit.h's Whereabouts), and its state.
    std::string restedAt, restedSignature;

    bool Click() const { return action.kind == CrawlAction::Kind::Click; }
};

/// A purchase question that is up: what it named.
struct CrawlQuestion {
    std::string body;
    std::string item;
    int price = -1;
    int coins = -1;
    std::set<std::string> unlocked;
};

/// What the invariants keep from one step to the next, within one start of the game.
struct CrawlMemory {
    /// What the title court holds when the game opens.
    std::string cleanCourt;
    /// Log lines read so far.
    size_t logSeen = 0;
    std::unique_ptr<CrawlQuestion> question;
    /// Seconds of play of the current game since the main player last held a ball.
    float playedWithoutBall = 0.0f;
    /// A game started and nothing has been played of it yet.
    bool gameJustStarted = false;
};

/// The first visit of each place the crawl stood, kept over every start of the game in the crawl.
struct CrawlVisits {
    std::map<std::string, VisitPrint> first;
    /// Differences a fix made elsewhere mends, by a part of their entry ("PlayerFace."): left out of
    /// the judgement and kept in setAsideSeen, so that the crawl says what it found of them.
    std::vector<std::string> setAside;
    std::set<std::string> setAsideSeen;
};

/// One invariant's view of the crawl: it counts its checks and reports its failures.
class CrawlJudge {
public:
    CrawlJudge(Crawler& crawler, std::string invariant) : crawler_(crawler), invariant_(std::move(invariant)) {}
    /// One check of the invariant applied.
    void Checked();
    /// Reports a failure once per subject (the detail when no subject is given).
    void Fail(const std::string& detail, const std::string& subject = {});
    TestWorld& world();
    CrawlMemory& memory();
    CrawlVisits& visits();

private:
    Crawler& crawler_;
    std::string invariant_;
};

struct CrawlInvariant {
    const char* name;
    void (*check)(CrawlJudge& judge, const CrawlStep& step);
};

/// The invariants checked after every step, in the order they run.
const std::vector<CrawlInvariant>& StepInvariants();

/// New lines of the log that are errors or name a failed lookup (read at the game's start too).
void ReadTheLog(CrawlJudge& judge);

/// Names of the invariants checked elsewhere than after a step.
inline constexpr const char* kNoDeadEnd = "no dead end";

}  // namespace cs::test
