#pragma once
// Local notifications: schedule, cancel, and whether the application was opened from one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace cs {

struct ScheduledNotification {
    int64_t fireTime = 0;  ///< seconds since 1970 (UTC)
    std::string title;
    std::string subtitle;
    std::string text;
    std::string extraData;
    int requestCode = -1;
};

class Notifications {
public:
    virtual ~Notifications() = default;

    /// Schedules a notification delaySeconds from now.
    virtual void Schedule(int64_t delaySeconds, const std::string& title, const std::string& subtitle,
                          const std::string& text, const std::string& extraData, int requestCode) = 0;
    /// Cancels the notifications scheduled with requestCode.
    virtual void Cancel(int requestCode) = 0;
    virtual void CancelAll() = 0;
    /// Asks whether the application was opened from a notification; if so its text comes as
    /// notificationReceivedEvent.
    virtual void CheckOpenedFromNotification() = 0;
    /// The notifications still to come, soonest first.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
    virtual void Poll(double now) = 0;

    Event<const std::string&> notificationReceivedEvent;
};

}  // namespace cs
