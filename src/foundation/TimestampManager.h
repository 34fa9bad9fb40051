#pragma once
// Named local date-time stamps, kept in memory and in six checked integers each.
#include <map>
#include <optional>
#include <string>

#include "foundation/LocalClock.h"
#include "foundation/SingletonScript.h"

namespace cs {

class TimestampManager : public SingletonScript<TimestampManager> {
    CS_COMPONENT(TimestampManager, SingletonScript<TimestampManager>)
public:
    struct Timestamp {
        std::string name;
        int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 1;
        LocalDateTime DateTime() const { return {year, month, day, hour, minute, second}; }
    };

    /// Records the current local date and time under name.
    void StampTime(const std::string& name);
    void StampTime(const std::string& name, const LocalDateTime& time);
    /// Whole seconds from the stamp to now (negative when the clock went back); -1 when never stamped.
    int SecondsSinceStamp(const std::string& name);
    /// The stamp's date-time, or nothing when never stamped.
    std::optional<LocalDateTime> DateTimeForTimeStamp(const std::string& name);

private:
    /// The stamp from memory or, on first use, from the store; null when there is none (or no valid one).
    const Timestamp* Find(const std::string& name);

    std::map<std::string, Timestamp> stampDict;
};

}  // namespace cs
