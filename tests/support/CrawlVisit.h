#pragma once
// A visit of a screen, for judging a second one against the first: where the player stands (the
// visit's key, read with the game's world current) and what the game shows and runs there (its
// print).
#include <set>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace cs::test {

/// The menu or game the player is in ("title Store", "game Hotspots"), for telling where a step came
/// from.
std::string Whereabouts();

/// Where the player stands: the scene, the title's menu and the store's tab, page and chosen item, a
/// game's type and opponent and its phase (just started, or over with the end's own screens), the
/// dialog, the reward window, the tip, what the player owns and has chosen, and where the step came
/// from (empty: the step stayed). Empty where visits are not compared: a game in the middle of its
/// play, or paused there.
std::string VisitKey(const std::string& cameFrom, bool justStarted);

/// What a visit shows and runs: the objects shown (renderers switched on), the components enabled,
/// the routines running on them by name (a routine another one waits for is a step of that one), the
/// looping animations and the looping sounds playing. Players are named by their part ("(Bot 1)"),
/// copies lose their "(Clone)" and long numbers their digits, so a pool that hands out another copy
/// shows the same. Two looks a second apart: what both show is steady, what either shows was seen, so
/// what comes and goes on its own (a menu's pop-in, a one-shot sound) is no difference.
struct VisitPrint {
    struct Lists {
        std::vector<std::string> shown, enabled, routines, idles, sounds;
    };
    Lists steady, seen;

    /// Looks twice, stepping the world a second between (call with the world not current); with
    /// screenOnly, at what the interface camera draws alone.
    static VisitPrint Take(TestWorld& world, bool screenOnly);
    /// One look, everything in it steady: a second visit that matches the first at a glance needs
    /// no second look.
    static VisitPrint Glance(TestWorld& world, bool screenOnly);
    /// What was steady at the first visit and not seen now, and the other way round, a few of each
    /// kind; empty when the visits match. Entries holding one of setAside are left out and noted in
    /// setAsideSeen.
    std::string Against(const VisitPrint& first, const std::vector<std::string>& setAside,
                        std::set<std::string>& setAsideSeen) const;
};

}  // namespace cs::test
