#pragma once
// Calendar time for what the services date (scores, notifications, analytics lines). Services take
// a WallClock so tests can set the date.
#include <chrono>
#include <cstdint>
#include <functional>

namespace cs {

/// Milliseconds since 1970-01-01 UTC.
using WallClock = std::function<int64_t()>;

inline int64_t SystemWallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace cs
