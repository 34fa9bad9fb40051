#include "platform/core/Log.h"

#include <cstdio>

namespace cs {

namespace {
LogCapture* gCapture = nullptr;
bool gConsole = true;
std::FILE* gFile = nullptr;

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
        gCapture->lines_.push_back({level, std::string(text)});
        echo = echo && gCapture->echo_;
    }
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (gFile) {
        std::fprintf(gFile, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(gFile);
    }
}

void Log::SetFile(const std::string& path) {
    if (gFile) std::fclose(gFile);
    gFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetConsole(bool on) { gConsole = on; }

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
