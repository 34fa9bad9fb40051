/*
 * Finds or makes the key's State, starts a new one-second window when due, then either counts the
 * line as skipped or passes it to Log::Write.
 */
#include "platform/core/LogThrottle.h"

#include <string>

#include "platform/core/Time.h"

namespace cs {

void LogThrottle::Write(LogLevel level, std::string_view text, std::string_view key) const {
    auto& states = states_.value();
    auto at = states.find(key);
    if (at == states.end()) at = states.emplace(std::string(key), State{}).first;
    State& s = at->second;
    const double now = Time::realtimeSinceStartup;
    // A clock that went backwards also starts a new window.
    if (s.since < 0.0 || now < s.since || now - s.since >= 1.0) {
        s.since = now;
        s.written = 0;
    }
    if (s.written >= burst_) {
        ++s.skipped;
        return;
    }
    ++s.written;
    // The skipped count outlives its window: with a burst of 1, lines at 0.0, 0.2 and 0.5 s leave
    // 2 for the line at 1.0 s to report.
    if (s.skipped == 0) {
        Log::Write(level, text);
        return;
    }
    Log::Write(level, std::string(text) + " (and " + std::to_string(s.skipped) + " more like it not logged)");
    s.skipped = 0;
}

}  // namespace cs
