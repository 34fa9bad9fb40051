#pragma once
// Local notifications kept in the preference store under "ScheduledNotifications" (a JSON list).
// A desktop shows nothing: scheduling and a notification coming due are logged, and the
// application is never opened from one.
#include <vector>

#include "platform/services/Notifications.h"
#include "platform/services/WallClock.h"

namespace cs {

class StoredNotifications : public Notifications {
public:
    static constexpr const char* kKey = "ScheduledNotifications";

    explicit StoredNotifications(WallClock clock = SystemWallClockMs);

    void Schedule(int64_t delaySeconds, const std::string& title, const std::string& subtitle,
                  const std::string& text, const std::string& extraData, int requestCode) override;
    void Cancel(int requestCode) override;
    void CancelAll() override;
    void CheckOpenedFromNotification() override;
    std::vector<ScheduledNotification> Scheduled() const override;
    void Poll(double now) override;

private:
    /// The stored list without the ones that came due (each logged).
    std::vector<ScheduledNotification> Load() const;
    void Save(const std::vector<ScheduledNotification>& list) const;

    WallClock clock_;
    bool checked_ = false;
};

}  // namespace cs
