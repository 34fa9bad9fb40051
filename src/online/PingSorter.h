#pragma once
// Orders clock exchanges by round trip, in whole milliseconds.
#include <cmath>

namespace cs {

/// One clock exchange: when the request left (shared clock), the server's clock in the reply, and
/// the round trip in seconds.
struct ClockExchange {
    double sentTime = 0.0;
    double serverTime = 0.0;
    double ping = 0.0;
};

class PingSorter {
public:
    /// First ping minus second, each rounded to whole milliseconds: equal milliseconds compare equal.
    static int Compare(const ClockExchange& a, const ClockExchange& b) {
        return static_cast<int>(std::lround(a.ping * 1000.0)) - static_cast<int>(std::lround(b.ping * 1000.0));
    }
    /// Ascending order for std::sort.
    bool operator()(const ClockExchange& a, const ClockExchange& b) const { return Compare(a, b) < 0; }
};

}  // namespace cs
