/*
 * Start hands the server to a worker thread that services it until a flag tells it to end. Log
 * lines cross back through a list under a mutex, which the owner must drain regularly.
 */
#include "platform/services/RoomHost.h"

namespace cs {

namespace {
constexpr uint32_t kServicePeriodMs = 20;
}

RoomHost::~RoomHost() {
    // Stopping first lets the server's last lines reach the queue before it is drained.
    Stop();
    DrainLog();
}

bool RoomHost::Start(RoomServerSettings settings, std::string& error) {
    if (running()) return true;
    server_ = std::make_unique<RoomServer>(std::move(settings),
                                           [this](LogLevel l, const std::string& t) { Queue(l, t); });
    if (!server_->Start(error)) {
        server_.reset();
        return false;
    }
    port_ = server_->port();
    stop_ = false;
    thread_ = std::thread([this] {
        while (!stop_.load(std::memory_order_relaxed)) server_->Service(kServicePeriodMs);
        // Stopped by the thread that serves it, so the two can't overlap.
        server_->Stop();
    });
    return true;
}

void RoomHost::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    // The server may be freed only after the join, as the thread uses it to the end.
    thread_.join();
    server_.reset();
}

void RoomHost::Queue(LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex_);
    lines_.emplace_back(level, text);
}

void RoomHost::DrainLog() {
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        if (lines_.empty()) return;
        // Swapping keeps the lock short: the worker can queue while the lines are written.
        draining_.swap(lines_);
    }
    for (auto& [level, text] : draining_) Log::Write(level, text);
    draining_.clear();
}

}  // namespace cs
