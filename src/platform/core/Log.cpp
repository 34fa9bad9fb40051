/*
 * Sends each log line to up to three places: the innermost LogCapture, stderr and the log file.
 * All of them are reached through the globals below, which Log::Write reads on every call and
 * which SetFile, SetConsole and the LogCapture constructor and destructor change. Write also
 * counts the bytes in the file, so that it can rotate before a line would pass the cap. Nothing
 * here takes a lock.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/FileRotation.h"

namespace cs {

namespace {
LogCapture* gCapture = nullptr;
bool gConsole = true;
std::FILE* gFile = nullptr;
std::string gFilePath;
long gFileBytes = 0;  ///< what the file holds now
// A log file that would grow past this is moved to PATH.1 (replacing the one there) and begun anew,
// so the data folder holds two megabytes of log at most, however long or chatty the runs.
constexpr long kMaxFileBytes = 1 << 20;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    bool echo = gConsole;
    if (gCapture) {
        // The text is stored without its level prefix, so Count compares against the bare message.
        gCapture->lines_.push_back({level, std::string(text)});
        echo = echo && gCapture->echo_;
    }
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (gFile) {
        const long bytes = static_cast<long>(std::strlen(Prefix(level)) + text.size() + 1);
        // At 1,048,500 bytes a line of 100 would pass the cap of 1,048,576, so the file rotates
        // first. An empty file never rotates, so a line longer than the cap is still written
        // whole.
        if (gFileBytes > 0 && gFileBytes + bytes > kMaxFileBytes) {
            // Closed before the rotation because an open stream would follow the renamed file.
            std::fclose(gFile);
            const std::string lost = FileRotation::Rotate(gFilePath);
            gFile = FileRotation::OpenAppending(gFilePath).file;
            gFileBytes = 0;
            // If the reopening fails, gFile stays null and file logging stops until the next
            // SetFile.
            if (!gFile) return;
            if (!lost.empty())
                gFileBytes += std::fprintf(gFile, "warning: the log before this one could not be kept as %s.1 (%s)\n",
                                           gFilePath.c_str(), lost.c_str());
        }
        std::fprintf(gFile, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(gFile);
        gFileBytes += bytes;
    }
}

void Log::SetFile(const std::string& path) {
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    gFilePath = path;
    gFileBytes = 0;
    if (path.empty()) return;
    const FileRotation::Opened opened = FileRotation::OpenAppending(path);
    gFile = opened.file;
    // Counts what earlier runs left in the file towards the cap; max turns the -1 of a failed
    // ftell into 0.
    if (gFile && std::fseek(gFile, 0, SEEK_END) == 0) gFileBytes = std::max(0L, std::ftell(gFile));
    // Warned only after gFile is set, so this line also lands in the new file.
    if (!opened.movedTo.empty()) Warning("Log file " + path + " was no regular file; moved it to " + opened.movedTo);
    if (!gFile) Warning("Log file " + path + " cannot be written (" + opened.problem + "); the log is not kept this run");
}

void Log::SetConsole(bool on) { gConsole = on; }

// Captures nest: the newest takes all lines and its destructor puts the previous one back, so they
// must end in reverse order of creation.
LogCapture::LogCapture(bool echo) : previous_(gCapture), echo_(echo) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = previous_; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const Line& l : lines_) n += l.text == text;
    return n;
}

int LogCapture::CountContaining(std::string_view fragment) const {
    int n = 0;
    for (const Line& l : lines_) n += l.text.find(fragment) != std::string::npos;
    return n;
}

int LogCapture::ErrorCount() const {
    int n = 0;
    for (const Line& l : lines_) n += l.level == LogLevel::Error;
    return n;
}

}  // namespace cs
