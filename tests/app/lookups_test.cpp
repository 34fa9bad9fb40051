// Lookups by screen name, scene singleton or message receiver resolve in the shipped game: whole
// headless games of every type the runner plays (the online Shootout by two copies through a room
// server one of them hosts) and a tour of the title menus log none of the failed-lookup lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/TitleManager.h"
#include "platform/core/Messages.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"

namespace cs::test {
namespace {

const char* const kLookupFailures[] = {"Couldn't find screen named: ", "Couldn't find screen component on: ",
                                       "There needs to be exactly one ",
                                       " has no receiver"};

/// Lines a failed lookup writes although nothing is wrong, each with why.
struct Allowed {
    const char* line;  ///< a fragment of the line
    const char* why;
};
const Allowed kAllowed[] = {
    {"", ""},
};

/// Failed lookups of faults being mended elsewhere, each naming the fault. An entry that no longer
/// shows in any run fails too: remove it.
struct Known {
    const char* line;
    const char* fault;
};
const Known kKnown[] = {
    {"", ""},
};

bool IsLookupFailure(const std::string& line) {
    for (const char* f : kLookupFailures)
        if (line.find(f) != std::string::npos) return true;
    return false;
}

/// Sorts each failed-lookup line into unexpected (returned) or known (marked in seen).
std::string Judge(const std::string& run, const std::vector<std::string>& lines, std::vector<bool>& seen) {
    std::string unexpected;
    for (const std::string& line : lines) {
        if (!IsLookupFailure(line)) continue;
        bool ok = false;
        for (const Allowed& a : kAllowed) ok = ok || (*a.line && line.find(a.line) != std::string::npos);
        for (size_t k = 0; k < std::size(kKnown); ++k)
            if (*kKnown[k].line && line.find(kKnown[k].line) != std::string::npos) ok = seen[k] = true;
        if (!ok && unexpected.find(line) == std::string::npos) unexpected += "  " + run + ": " + line + "\n";
    }
    return unexpected;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The title scene as shipped: past the pan, each menu of the main menu opened and left again.
/// False when the title never came up.
bool TourTheTitle(std::vector<std::string>& lines) {
    PrefsSandbox sandbox;
    TestWorld world(ContentDir());
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    if (!world.Load("Start")) return false;
    world.Step();
    if (!world.Load("Hangar")) return false;
    LaunchPastTitlePan(world);
    if (!world.In([] { return TitleManager::Exists(); })) return false;
    for (const char* menu : {"SingleplayerPressed", "MultiplayerPressed", "HotspotsPressed", "RosterPressed",
                             "ScoresPressed", "SettingsPressed", "MoreInfoPressed", "TeamMatchPressed"}) {
        world.In([&] {
            if (TitleManager::Exists()) SendMessage(TitleManager::i()->gameObject(), menu);
        });
        world.StepSeconds(1.5f);
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.StepSeconds(1.0f);
    }
    for (const auto& l : world.log().lines()) lines.push_back(l.text);
    return true;
}

TEST(ShippedLookups, EveryGameTypeAndTheTitleTourLogNoFailedLookup) {
    TempFolder tmp;
    const std::string game = AppPath() + " --headless --content " + ContentDir();
    struct Run {
        const char* name;
        std::string args;
    };
    const std::vector<Run> runs = {
        {"Arcade", "--game Arcade --seed 4"},
        {"ArcadeOneOnOne", "--game ArcadeOneOnOne --seed 4"},
        {"Practice", "--game Practice --seed 4"},
        {"Hotspots", "--game Hotspots --seed 4"},
        {"Tutorial", "--game Tutorial --seed 4"},
    };
    // Every run in parallel; the two online copies meet through the room server the first one hosts.
    std::ostringstream script;
    auto launch = [&](const std::string& name, const std::string& args) {
        const std::string at = tmp.path() + "/" + name;
        script << game << " " << args << " --data " << at << " >" << at << ".out 2>" << at << ".log &\n";
    };
    for (const Run& r : runs) launch(r.name, r.args);
    const std::string rooms = " --rooms 127.0.0.1:" + std::to_string(20000 + ::getpid() % 20000);
    launch("ShootoutMP-1", "--game ShootoutMP --host-rooms --seed 1" + rooms);
    script << "sleep 0.5\n";
    launch("ShootoutMP-2", "--game ShootoutMP --seed 2" + rooms);
    script << "wait\n";
    {
        std::ofstream(tmp.path() + "/runs.sh") << script.str();
    }
    ASSERT_EQ(std::system(("sh " + tmp.path() + "/runs.sh").c_str()), 0);

    std::vector<bool> seen(std::size(kKnown), false);
    std::string unexpected;
    std::vector<std::string> names = {"ShootoutMP-1", "ShootoutMP-2"};
    for (const Run& r : runs) names.push_back(r.name);
    for (const std::string& name : names) {
        const std::vector<std::string> lines = ReadLines(tmp.path() + "/" + name + ".log");
        const std::vector<std::string> result = ReadLines(tmp.path() + "/" + name + ".out");
        EXPECT_TRUE(!result.empty() && result[0].find(" end=") != std::string::npos) << name << " did not play to its end";
        unexpected += Judge(name, lines, seen);
    }
    std::vector<std::string> tour;
    EXPECT_TRUE(TourTheTitle(tour)) << "the title never came up";
    unexpected += Judge("title tour", tour, seen);

    EXPECT_EQ(unexpected, "") << "failed lookups in the shipped game";
    std::string stale;
    for (size_t k = 0; k < std::size(kKnown); ++k)
        if (*kKnown[k].line && !seen[k]) stale += std::string("  ") + kKnown[k].line + " (" + kKnown[k].fault + ")\n";
    EXPECT_EQ(stale, "") << "known failed lookups that no longer occur: remove them from the list";
}

}  // namespace
}  // namespace cs::test
