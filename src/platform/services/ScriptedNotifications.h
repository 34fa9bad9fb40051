#pragma once
// Local notifications for tests: kept in memory, with a scripted "opened from" notification.
#include <vector>

#include "platform/services/Notifications.h"

namespace cs {

class ScriptedNotifications : public Notifications {
public:
    std::vector<ScheduledNotification> scheduled;  ///< in scheduling order; fireTime is the delay
    std::string openedFrom;                        ///< text reported by the next check; empty: not opened from one
    int checks = 0;

    void Schedule(int64_t delaySeconds, const std::string& title, const std::string& subtitle,
                  const std::string& text, const std::string& extraData, int requestCode) override {
        scheduled.push_back({delaySeconds, title, subtitle, text, extraData, requestCode});
    }
    void Cancel(int requestCode) override {
        std::erase_if(scheduled, [&](const ScheduledNotification& n) { return n.requestCode == requestCode; });
    }
    void CancelAll() override { scheduled.clear(); }
    void CheckOpenedFromNotification() override {
        ++checks;
        pending_ = !openedFrom.empty();
    }
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled; }
    void Poll(double /*now*/) override {
        if (!pending_) return;
        pending_ = false;
        notificationReceivedEvent.Raise(openedFrom);
    }

private:
    bool pending_ = false;
};

}  // namespace cs
