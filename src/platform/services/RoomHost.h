#pragma once
// The room server run inside the game on a background thread, so two copies of the game on one
// machine or a LAN can meet without starting anything else. Its log lines are kept until the main
// thread writes them (DrainLog), since the platform log belongs to the main thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/RoomServer.h"

namespace cs {

class RoomHost {
public:
    RoomHost() = default;
    ~RoomHost();
    RoomHost(const RoomHost&) = delete;
    RoomHost& operator=(const RoomHost&) = delete;

    /// Binds the port on the calling thread (so a failure is known at once), then serves on a thread.
    bool Start(RoomServerSettings settings, std::string& error);
    /// Stops the thread and closes the server; waits at most one service period.
    void Stop();
    bool running() const { return thread_.joinable(); }
    uint16_t port() const { return port_; }
    /// Writes the server's queued log lines to the platform log (main thread).
    void DrainLog();

private:
    void Queue(LogLevel level, const std::string& text);

    std::unique_ptr<RoomServer> server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex logMutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    std::vector<std::pair<LogLevel, std::string>> draining_;
    uint16_t port_ = 0;
};

}  // namespace cs
