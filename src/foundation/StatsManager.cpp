/*
 * Keeps named integer counters as text in a dictionary. Awake loads the dictionary from
 * CloudPrefs, LogEvent changes it in memory only, and Save writes it back as a whole. Events
 * logged after the last Save are therefore not in the stored text.
 */
#include "foundation/StatsManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/CloudPrefs.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(StatsManager)

namespace {
/// The counter text as an integer; text that is not one logs and counts as 0.
int CounterValue(const std::string& name, const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing stops at the first character that does not fit, so the end check is what rejects
    // "12x"; a number too large for int fails through ec.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return v;
    Log::Error("Stats counter " + name + " is not a number: " + text);
    return 0;
}
}  // namespace

void StatsManager::Awake() {
    std::string error;
    trackerDict = DictionaryToString::Parse(CloudPrefs::GetString("StatsDict", ""), &error);
    if (!error.empty()) Log::Error("StatsDict: " + error);
}

void StatsManager::LogEvent(const std::string& name, int score) {
    if (std::string* text = trackerDict.Find(name)) {
        // The sum is made in long long because two ints can overflow int; 2147483647 plus 1 is
        // then clamped back to 2147483647. Unreadable old text counts as 0, so it is replaced by
        // score alone.
        long long sum = static_cast<long long>(score) + CounterValue(name, *text);
        sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        *text = std::to_string(sum);
    } else
        trackerDict.Add(name, std::to_string(score));
}

int StatsManager::GetScore(const std::string& name) const {
    const std::string* text = trackerDict.Find(name);
    return text ? CounterValue(name, *text) : 0;
}

void StatsManager::Save() const { CloudPrefs::SetString("StatsDict", DictionaryToString::ToString(trackerDict)); }

}  // namespace cs
