/*
 * Keeps analytics calls as JSON lines in a local file. The three public calls differ only in the
 * kind they pass to Append, which builds the line, opens the file on first use, rotates it when
 * the line would not fit, then writes and flushes. size_ mirrors the file's length so that the
 * limit can be checked without asking the file system each time.
 */
#include "platform/services/JsonLinesAnalytics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

#include "platform/core/FileRotation.h"
#include "platform/core/Log.h"

namespace cs {

namespace fs = std::filesystem;

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, size_t maxBytes, WallClock clock)
    : maxBytes_(maxBytes), clock_(std::move(clock)) {
    // "data" gives "data/analytics.jsonl"; an empty folder stays empty, which puts the file in the
    // working directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    path_ = folder + "analytics.jsonl";
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (file_) std::fclose(file_);
}

// The null parameters leave the "parameters" member out of the line, whereas an event with an
// empty map writes {}.
void JsonLinesAnalytics::StartSession(const std::string& /*appKey*/) { Append("session", "Session Start", nullptr); }

void JsonLinesAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Append("event", name, &parameters);
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Append("custom", name, &parameters);
}

bool JsonLinesAnalytics::OpenFile() {
    if (file_) return true;
    // One failed opening is final for this object, so the error is logged once and not for every
    // event.
    if (failed_) return false;
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    const FileRotation::Opened opened = FileRotation::OpenAppending(path_);
    file_ = opened.file;
    if (!opened.movedTo.empty())
        Log::Warning("Analytics file " + path_ + " was no regular file; moved it to " + opened.movedTo);
    if (!file_) {
        failed_ = true;
        Log::Error("Analytics file " + path_ + " could not be opened (" + opened.problem + "); events will not be kept");
        return false;
    }
    auto size = fs::file_size(path_, ec);
    // Text left by earlier runs counts towards the limit.
    size_ = ec ? 0 : static_cast<size_t>(size);
    return true;
}

// Leaves file_ null if the new file can't be opened, so the caller must check it. OpenFile also
// sets size_ afresh.
void JsonLinesAnalytics::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    const std::string lost = FileRotation::Rotate(path_);
    if (!lost.empty())
        Log::Error("Analytics file " + path_ + " could not be kept as " + path_ + ".1 (" + lost + "); begun anew");
    OpenFile();
}

void JsonLinesAnalytics::Append(const char* kind, const std::string& name, const AnalyticsParameters* parameters) {
    nlohmann::json line;
    line["time"] = clock_();
    line["kind"] = kind;
    line["name"] = name;
    if (parameters) {
        nlohmann::json p = nlohmann::json::object();
        for (const auto& [k, v] : *parameters) p[k] = v;
        line["parameters"] = std::move(p);
    }
    // Text that is not UTF-8 is written with replacement characters rather than failing the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!OpenFile()) return;
    // With a limit of 100 and 80 bytes in the file, a line of 20 still fits but one of 30 rotates
    // first. An empty file is never rotated, so a line longer than the limit is written anyway.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        Rotate();
        if (!file_) return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        Log::Error("Analytics file " + path_ + ": write failed");
        return;
    }
    // Hands each line to the system at once, so a crash of the game does not lose it.
    std::fflush(file_);
    size_ += text.size();
}

}  // namespace cs
