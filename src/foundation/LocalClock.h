#pragma once
// The device's local date and time, to the second; tests set a fixed "now".
#include <optional>

namespace cs {

struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;

    /// True for a real calendar date and a time of day.
    bool IsValid() const;
    /// Seconds since 0001-01-01 00:00:00 of the same clock (valid dates only).
    long long ToSeconds() const;
};

class LocalClock {
public:
    static LocalDateTime Now();
    /// Fixes Now() (tests); nullopt returns to the system clock.
    static void SetNow(std::optional<LocalDateTime> fixed);
};

}  // namespace cs
