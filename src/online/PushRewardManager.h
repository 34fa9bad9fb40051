#pragma once
// The return-reward notifications. Here: scheduling the content's notification by identifier.
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

/// One local notification the game may schedule.
struct LocalNotificationItem {
    std::string identifier;
    std::string title;
    std::string message;
    /// How far ahead it fires.
    int minutes = 1440;

    static void Describe(Fields<LocalNotificationItem>& f);
};

class PushRewardManager : public SingletonScript<PushRewardManager> {
    CS_COMPONENT(PushRewardManager, SingletonScript<PushRewardManager>)
public:
    static void Describe(Fields<PushRewardManager>& f);

    std::vector<LocalNotificationItem> notifications;

    /// Schedules the notification with that identifier its minutes ahead; an unknown one logs.
    void ScheduleLocalNotifications(const std::string& identifier);
    /// Does nothing.
    void CancelLocalNotifications() {}
    /// Asks the platform whether the application was opened from a notification.
    void CheckForLocalNotifications();
};

}  // namespace cs
