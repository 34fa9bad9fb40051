#pragma once
// Usage analytics: a session start and named events with string parameters, to the analytics
// service and to the platform's own custom-event analytics.
#include <map>
#include <string>

namespace cs {

using AnalyticsParameters = std::map<std::string, std::string>;

class Analytics {
public:
    virtual ~Analytics() = default;

    /// Starts a session with the application's key (the key itself is never recorded).
    virtual void StartSession(const std::string& appKey) = 0;
    /// One event for the analytics service.
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    /// One event for the platform's custom-event analytics.
    virtual void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace cs
