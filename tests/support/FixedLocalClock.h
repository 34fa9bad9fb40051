#pragma once
// Pins the local date and time the game reads for the life of the object; Advance moves it on.
#include "foundation/LocalClock.h"

namespace cs::test {

class FixedLocalClock {
public:
    explicit FixedLocalClock(LocalDateTime start = {2025, 6, 1, 12, 0, 0}) : now_(start) { LocalClock::SetNow(now_); }
    ~FixedLocalClock() { LocalClock::SetNow(std::nullopt); }
    FixedLocalClock(const FixedLocalClock&) = delete;
    FixedLocalClock& operator=(const FixedLocalClock&) = delete;

    /// Moves the clock on by whole seconds within the day it stands in.
    void Advance(int seconds) {
        int total = now_.hour * 3600 + now_.minute * 60 + now_.second + seconds;
        now_.hour = total / 3600;
        now_.minute = total / 60 % 60;
        now_.second = total % 60;
        LocalClock::SetNow(now_);
    }

private:
    LocalDateTime now_;
};

}  // namespace cs::test
