#pragma once
// Named counters stored together as one dictionary text under "StatsDict".
#include <string>

#include "foundation/DictionaryToString.h"
#include "foundation/SingletonScript.h"

namespace cs {

class StatsManager : public SingletonScript<StatsManager> {
    CS_COMPONENT(StatsManager, SingletonScript<StatsManager>)
public:
    void Awake() override;
    /// Adds score to the counter name (creating it).
    void LogEvent(const std::string& name, int score);
    /// The counter's value, 0 when absent.
    int GetScore(const std::string& name) const;
    /// Writes every counter to "StatsDict".
    void Save() const;

private:
    StringDict trackerDict;
};

}  // namespace cs
