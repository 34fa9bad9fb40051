/*
 * Gives real time from the steady clock to a world on the wall clock, and the frame's stored time
 * to others.
 */
#include "platform/core/Time.h"

#include <chrono>

namespace cs {

namespace {
double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double Time::RealtimeNow() {
    const PerWorld& t = WorldContext::Current().Get<PerWorld>();
    return t.onWallClock ? MonotonicSeconds() - t.wallClockOrigin : t.realtimeSinceStartup;
}

void Time::UseWallClock() {
    PerWorld& t = WorldContext::Current().Get<PerWorld>();
    // At reading 100 with 5 s elapsed the origin is 95, so time continues from 5.
    t.wallClockOrigin = MonotonicSeconds() - t.realtimeSinceStartup;
    t.onWallClock = true;
}

}  // namespace cs
