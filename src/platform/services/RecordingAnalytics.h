/*
 * Turns the three kinds of analytics call into entries of one list, which a test can read directly
 * or query by kind and name; no call here sends anything.
 */
#pragma once
// Analytics for tests: keeps every call in order.
#include <vector>

#include "platform/services/Analytics.h"

namespace cs {

class RecordingAnalytics : public Analytics {
public:
    enum class Kind { Session = 0, Event = 1, Custom = 2 };
    struct Call {
        Kind kind = Kind::Event;
        std::string name;
        AnalyticsParameters parameters;
    };

    std::vector<Call> calls;

    // The key is dropped and the entry has no name, so Count finds sessions under an empty name.
    void StartSession(const std::string& /*appKey*/) override { calls.push_back({Kind::Session, {}, {}}); }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        calls.push_back({Kind::Event, name, parameters});
    }
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        calls.push_back({Kind::Custom, name, parameters});
    }
    /// Calls of one kind with that name.
    int Count(Kind kind, const std::string& name) const {
        int n = 0;
        // Each match adds 1. Kind and exact name must both agree, and parameters play no part.
        for (const Call& c : calls) n += c.kind == kind && c.name == name;
        return n;
    }
};

}  // namespace cs
