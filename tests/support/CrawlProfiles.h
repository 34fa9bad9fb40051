#pragma once
// The saved players a crawl starts from, each made through the game's own saving code in a world of
// its own and kept as a copy of the store's files, which every fresh start of the crawl begins from.
#include <cstdint>
#include <string>

namespace cs::test {

enum class CrawlProfile {
    Fresh,        ///< nothing saved but the finished tutorial
    Rich,         ///< coins for any purchase
    LevelUpNext,  ///< the level bar all but full: the next game raises the level
    MidSeries,    ///< four matches of the team-match series played
    AllUnlocked,  ///< every team, shoe, ball and dunk owned
};
std::string ProfileName(CrawlProfile profile);

/// Makes the profile's saved player and copies the store's files into folder.
void SaveProfile(CrawlProfile profile, uint32_t seed, const std::string& folder);
/// Copies the store's files kept in folder over the current data folder's.
void RestoreProfile(const std::string& folder);

}  // namespace cs::test
