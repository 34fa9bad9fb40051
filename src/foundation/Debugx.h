#pragma once
// The game's switchable log facade: writes to the platform log in debug builds, nothing in release.
#include <sstream>
#include <string_view>

#include "platform/core/Log.h"

namespace cs {

class Debugx {
public:
    static void Log(std::string_view message) {
#ifndef NDEBUG
        ::cs::Log::Info(message);
#else
        (void)message;
#endif
    }
    /// A list of values written on one line, separated by blanks.
    template <class... Values>
        requires(sizeof...(Values) > 1)
    static void Log(const Values&... values) {
#ifndef NDEBUG
        std::ostringstream line;
        const char* separator = "";
        ((line << separator << values, separator = " "), ...);
        ::cs::Log::Info(line.str());
#else
        ((void)values, ...);
#endif
    }
};

}  // namespace cs
