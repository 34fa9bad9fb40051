/*
 * Records named moments and tells how long ago they were. StampTime writes both the preferences
 * and the map, while the readers go through Find, which looks in the map first and loads from the
 * preferences only on a miss. A loaded stamp joins the map, so later reads of that name skip the
 * store.
 */
#include "foundation/TimestampManager.h"

#include <limits>

#include "foundation/CheckedPrefs.h"
#include "platform/content/Register.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

CS_REGISTER_COMPONENT(TimestampManager)

void TimestampManager::StampTime(const std::string& name) { StampTime(name, LocalClock::Now()); }

void TimestampManager::StampTime(const std::string& name, const LocalDateTime& t) {
    {
        // The inner braces end the batch once the six parts are set, before the map is updated.
        PlayerPrefs::Batch batch;
        CheckedPrefs::SetInt("LastYear" + name, t.year);
        CheckedPrefs::SetInt("LastMonth" + name, t.month);
        CheckedPrefs::SetInt("LastDay" + name, t.day);
        CheckedPrefs::SetInt("LastHour" + name, t.hour);
        CheckedPrefs::SetInt("LastMinute" + name, t.minute);
        CheckedPrefs::SetInt("LastSecond" + name, t.second);
    }
    stampDict[name] = Timestamp{name, t.second, t.minute, t.hour, t.day, t.month, t.year};
}

const TimestampManager::Timestamp* TimestampManager::Find(const std::string& name) {
    auto it = stampDict.find(name);
    if (it != stampDict.end()) return &it->second;
    // The year key alone decides whether a stamp is stored under this name.
    if (!PlayerPrefs::HasKey("LastYear" + name)) return nullptr;
    // The current time supplies each part's default. Stored and default parts together may form no
    // real date, such as day 31 with month 2, hence the check below.
    const LocalDateTime now = LocalClock::Now();
    Timestamp s{name,
                CheckedPrefs::GetInt("LastSecond" + name, now.second),
                CheckedPrefs::GetInt("LastMinute" + name, now.minute),
                CheckedPrefs::GetInt("LastHour" + name, now.hour),
                CheckedPrefs::GetInt("LastDay" + name, now.day),
                CheckedPrefs::GetInt("LastMonth" + name, now.month),
                CheckedPrefs::GetInt("LastYear" + name, now.year)};
    if (!s.DateTime().IsValid()) return nullptr;  // entries that failed their checks made no real date
    // The name is known to be absent here, so emplace does insert. Map nodes stay put, so the
    // pointer survives later additions.
    return &stampDict.emplace(name, s).first->second;
}

int TimestampManager::SecondsSinceStamp(const std::string& name) {
    const Timestamp* s = Find(name);
    if (!s) return -1;
    const LocalDateTime now = LocalClock::Now();
    if (!now.IsValid()) return -1;
    long long seconds = now.ToSeconds() - s->DateTime().ToSeconds();
    constexpr long long kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // An int holds about 68 years of seconds, so a stamp from 100 years ago returns 2147483647
    // instead of wrapping.
    return static_cast<int>(seconds > kMax ? kMax : (seconds < kMin ? kMin : seconds));
}

std::optional<LocalDateTime> TimestampManager::DateTimeForTimeStamp(const std::string& name) {
    const Timestamp* s = Find(name);
    if (!s) return std::nullopt;
    return s->DateTime();
}

}  // namespace cs
