/*
 * Draws simple chances from the global generator and reseeds it from the clock. RandomizeSeed
 * works in two stages: a first seed comes from the time and date, then draws made with it are
 * mixed with the clock again and reduced to the final seed.
 */
#include "foundation/ExtRandom.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "platform/core/Time.h"

namespace cs {

namespace {

/// Local time in ticks of 100 ns since 1 January of the year 1.
int64_t LocalTicks() {
    using namespace std::chrono;
    constexpr int64_t kEpochTicks = 621355968000000000LL;  // 1970-01-01 in those ticks
    const auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t utcTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff is in seconds and a second has 10,000,000 ticks, so one hour east adds
    // 36,000,000,000.
    return kEpochTicks + utcTicks + static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
}

}  // namespace

uint32_t ExtRandom::ReduceToSeed(double x) {
    // 2.7 gives 3, and -5.5 gives -4 and so the seed 4. Infinity and NaN give 1, as converting
    // them to an integer would be undefined.
    double whole = std::trunc(x) + 1.0;
    if (!std::isfinite(whole)) return 1;
    return static_cast<uint32_t>(std::fmod(std::fabs(whole), 2147483648.0));
}

bool ExtRandom::SplitChance() { return Random::Range(0, 2) == 0; }

bool ExtRandom::Chance(int nProbabilityFactor, int nProbabilitySpace) {
    return Random::Range(0, nProbabilitySpace) < nProbabilityFactor;
}

void ExtRandom::RandomizeSeed() {
    const double sinceStart = Time::realtimeSinceStartup;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);

    const int64_t a = LocalTicks() % 2147483648LL;
    const int64_t b = static_cast<int64_t>(sinceStart + 2000.0);
    const int64_t d = local.tm_mday - static_cast<int64_t>(local.tm_wday) * (local.tm_yday + 1);
    // d can be 0, as on a Monday in January, where tm_mday equals tm_yday + 1; the test prevents a
    // division by zero.
    const int64_t first = d == 0 ? 0 : (a - b) / d;
    Random::InitState(static_cast<uint32_t>((first < 0 ? -first : first) % 2147483648LL));

    const double p = Random::value();
    const double ticks = static_cast<double>(LocalTicks());
    // s is 0 or 1, so the tick term either drops out or counts in full. The order of these draws
    // affects the final seed.
    const double s = Random::Range(0, 2);
    const double q = Random::value();
    const double f = Random::Range(1.0f, 3.0f);
    Random::InitState(ReduceToSeed(p * ticks * s + q * sinceStart * f));
}

}  // namespace cs
