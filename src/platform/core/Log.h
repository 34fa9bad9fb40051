#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// The platform log: fixed texts to stderr and, once a file is set, to a log file in the data folder.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    /// Also append every line to this file ("" stops it).
    static void SetFile(const std::string& path);
    /// Switches the stderr copy (on by default).
    static void SetConsole(bool on);
};

/// Collects log lines while it lives (tests); stderr stays quiet meanwhile unless asked.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// Number of lines equal to text.
    int Count(std::string_view text) const;
    /// Number of lines containing fragment.
    int CountContaining(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
    int ErrorCount() const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<Line> lines_;
    LogCapture* previous_ = nullptr;
    bool echo_ = false;
};

}  // namespace cs
