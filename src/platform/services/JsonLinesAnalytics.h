#pragma once
// Analytics appended to "analytics.jsonl" in the data folder, one JSON object per line:
// {"time": ms since 1970, "kind": "session" | "event" | "custom", "name": ..., "parameters": {...}}.
// A file that would grow past maxBytes is renamed to "analytics.jsonl.1" (replacing the older one)
// and a new one begun.
#include <cstdio>
#include <string>

#include "platform/services/Analytics.h"
#include "platform/services/WallClock.h"

namespace cs {

class JsonLinesAnalytics : public Analytics {
public:
    static constexpr size_t kDefaultMaxBytes = 5 * 1024 * 1024;

    explicit JsonLinesAnalytics(std::string folder, size_t maxBytes = kDefaultMaxBytes,
                                WallClock clock = SystemWallClockMs);
    ~JsonLinesAnalytics() override;

    void StartSession(const std::string& appKey) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    const std::string& path() const { return path_; }

private:
    void Append(const char* kind, const std::string& name, const AnalyticsParameters* parameters);
    bool OpenFile();
    void Rotate();

    std::string path_;
    size_t maxBytes_;
    WallClock clock_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace cs
