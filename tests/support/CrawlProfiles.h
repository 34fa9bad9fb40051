#pragma once
// The saved players a crawl starts from, each made through the game's own saving code in a world of
// its own and kept as a copy of the store's files, which every fresh start of the crawl begins from.
// Their amounts come from the content's own ranges (the rare teams, the levels items ask for, the
// level cap, the prices).
#include <cstdint>
#include <string>

namespace cs::test {

enum class CrawlProfile {
    Fresh,          ///< nothing saved but the finished tutorial
    Rich,           ///< coins for any purchase
    LevelUpNext,    ///< the level bar all but full: the next game raises the level
    MidSeries,      ///< four matches of the team-match series played
    AllUnlocked,    ///< every team, shoe, ball and dunk owned
    RareTeamsWon,   ///< every rare team won, as a reward card gives one: the teams tab has two pages
    ItemLevel,      ///< at the highest level an item asks for, with the coins for every item
    TopLevel,       ///< at the level cap: a game's end shows no level bar
    FirstStart,     ///< nothing saved at all: the logo, the forced tutorial and its reward come first
};
std::string ProfileName(CrawlProfile profile);

/// Makes the profile's saved player and copies the store's files into folder. Returns what the
/// store does not hold that the profile should (empty when it was made).
std::string SaveProfile(CrawlProfile profile, uint32_t seed, const std::string& folder);
/// Copies the store's files kept in folder over the current data folder's.
void RestoreProfile(const std::string& folder);

}  // namespace cs::test
