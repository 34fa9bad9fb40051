#pragma once
// One kind of log line that can come every frame (a peer's flood of messages, a pool that ran dry):
// the first `burst` lines of a second are written, the rest only counted, and the next line written
// says how many were left out. Declare one per kind as a static (`static constexpr LogThrottle kFull{};`),
// or one for a few fixed kinds told apart by a key (a message type's name); the counts are kept per
// world, on the world's real time, so headless runs log alike.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class LogThrottle {
public:
    constexpr LogThrottle() = default;
    constexpr explicit LogThrottle(int burst) : burst_(burst) {}

    /// key: the kind among this throttle's kinds (a fixed text, never one from outside input).
    void Write(LogLevel level, std::string_view text, std::string_view key = {}) const;
    void Warning(std::string_view text, std::string_view key = {}) const { Write(LogLevel::Warning, text, key); }
    void Error(std::string_view text, std::string_view key = {}) const { Write(LogLevel::Error, text, key); }

private:
    struct State {
        double since = -1.0;  ///< real time the current second began (-1: never)
        int written = 0, skipped = 0;
    };
    WorldStatic<std::map<std::string, State, std::less<>>> states_{};
    int burst_ = 1;
};

}  // namespace cs
