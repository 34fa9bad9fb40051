// courtside-rooms: the room server for online matches. Pairs the first two players asking for the
// same game type and relays their messages until it is stopped (Ctrl+C or SIGTERM).
#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/services/RoomServer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

constexpr const char* kUsage =
    "usage: courtside-rooms [--port P] [--bind ADDR]   (default port 7777 on every interface;\n"
    "       --bind 127.0.0.1 keeps the server to this machine)\n";

void Print(cs::LogLevel level, const std::string& text) {
    std::FILE* out = level == cs::LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", level == cs::LogLevel::Error ? "error: " : "", text.c_str());
    std::fflush(out);
}
}  // namespace

int main(int argc, char** argv) {
    cs::RoomServerSettings settings;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--port" && i + 1 < argc) {
            std::string v = argv[++i];
            unsigned port = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            if (ec != std::errc() || p != v.data() + v.size() || port == 0 || port > 65535) {
                std::fprintf(stderr, "courtside-rooms: --port needs a port from 1 to 65535, not '%s'\n%s", v.c_str(),
                             kUsage);
                return 2;
            }
            settings.port = static_cast<uint16_t>(port);
            continue;
        }
        if (a == "--bind" && i + 1 < argc) {
            settings.bindAddress = argv[++i];  // checked when the server starts
            if (settings.bindAddress.empty()) {
                // An empty address would mean every interface; leaving --bind out says that.
                std::fprintf(stderr, "courtside-rooms: --bind needs an IP address of this machine, not ''\n%s", kUsage);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "courtside-rooms: unknown argument '%s'\n%s", a.c_str(), kUsage);
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    cs::RoomServer server(settings, Print);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "courtside-rooms: %s\n", error.c_str());
        return 1;
    }
    while (!gStop) server.Service(100);
    server.Stop();
    return 0;
}
