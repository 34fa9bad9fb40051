/*
 * Supplies the local time, or a fixed value when one is set, and checks dates or converts them to
 * seconds. Fixed holds the override that SetNow writes and Now reads first.
 */
#include "foundation/LocalClock.h"

#include <chrono>
#include <ctime>

namespace cs {

namespace {
// The local static is created on first use, so it is ready even for calls made during static
// initialisation.
std::optional<LocalDateTime>& Fixed() {
    static std::optional<LocalDateTime> fixed;
    return fixed;
}
}  // namespace

bool LocalDateTime::IsValid() const {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 29 February passes in 2024 but not in 2023. A
    // second of 60 is refused.
    return year >= 1 && month >= 1 && day >= 1 && date.ok() && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

long long LocalDateTime::ToSeconds() const {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
    // sys_days counts from 1970-01-01, so 1970-01-02 01:00:05 gives 86400 + 3600 + 5 = 90005 and
    // earlier dates are negative.
    const long long days = date.time_since_epoch().count();
    return days * 86400LL + hour * 3600LL + minute * 60LL + second;
}

LocalDateTime LocalClock::Now() {
    if (Fixed()) return *Fixed();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void LocalClock::SetNow(std::optional<LocalDateTime> fixed) { Fixed() = fixed; }

}  // namespace cs
