#pragma once
// Local notifications kept in the preference store under "ScheduledNotifications" (a JSON list),
// held in memory between writes: scheduling one after a game parses nothing and builds its text in
// place, whatever the length of the list.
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
    /// The stored list without the ones that came due (each logged). Read again only when the stored
    /// text is no longer the one last read or written here.
    std::vector<ScheduledNotification>& Load() const;
    /// Writes list_ as its JSON text, in a buffer kept for the next write.
    void Save() const;

    WallClock clock_;
    bool checked_ = false;
    mutable std::vector<ScheduledNotification> list_;
    /// The text list_ was read from or written as; empty with the key absent.
    mutable std::string stored_;
    mutable bool loaded_ = false;
};

}  // namespace cs
