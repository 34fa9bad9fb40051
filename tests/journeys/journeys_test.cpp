// Player journeys: the crawler plays the shipped game from the title through every screen a player
// can reach and checks its invariants after every step. Each failure prints the path of actions from
// the title. The graphs of states and actions go beside the gallery (journeys-*.dot, journeys-*.txt).
#include <gtest/gtest.h>

#include <iostream>

#include "support/Crawler.h"
#include "support/GlWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#define CS_JOURNEYS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CS_JOURNEYS_SANITIZED 1
#endif
#endif

namespace cs::test {
namespace {

// The sanitizer build runs some five to ten times slower: it crawls less far.
#ifdef CS_JOURNEYS_SANITIZED
constexpr int kDepth = 1, kWalks = 1, kWalkSteps = 40;
#else
constexpr int kDepth = 2, kWalks = 2, kWalkSteps = 150;
#endif

void Summarise(const Crawler& crawler, const char* name) {
    crawler.WriteGraph(GalleryDir(), name);
    std::cout << name << ": " << crawler.StateCount() << " states, " << crawler.EdgeCount() << " actions, "
              << crawler.ChecksRun() << " invariants checked\n";
}

TEST(Journeys, EveryStateWithinReachOfTheTitleKeepsTheInvariants) {
    Crawler crawler;
    crawler.ExploreBreadthFirst(kDepth);
    Summarise(crawler, "journeys-breadth");
    EXPECT_GT(crawler.StateCount(), 10u) << "the crawl hardly left the title";
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

TEST(Journeys, RandomWalksThroughGamesAndMenusKeepTheInvariants) {
    Crawler crawler;
    for (int walk = 1; walk <= kWalks; ++walk) crawler.RandomWalk(static_cast<uint32_t>(walk), kWalkSteps);
    Summarise(crawler, "journeys-walks");
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

}  // namespace
}  // namespace cs::test
