#include "online/PushRewardManager.h"

#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(PushRewardManager)

void LocalNotificationItem::Describe(Fields<LocalNotificationItem>& f) {
    f.Add("identifier", &LocalNotificationItem::identifier)
        .Add("title", &LocalNotificationItem::title)
        .Add("message", &LocalNotificationItem::message)
        .Add("minutes", &LocalNotificationItem::minutes);
}

void PushRewardManager::Describe(Fields<PushRewardManager>& f) {
    f.Add("notifications", &PushRewardManager::notifications);
}

void PushRewardManager::ScheduleLocalNotifications(const std::string& identifier) {
    for (const LocalNotificationItem& n : notifications) {
        if (n.identifier != identifier) continue;
        Services::Get().notifications().Schedule(static_cast<int64_t>(n.minutes) * 60, n.title, "", n.message,
                                                  n.identifier, -1);
        return;
    }
    Log::Warning("No local notification with identifier: " + identifier);
}

void PushRewardManager::CheckForLocalNotifications() {
    Log::Info("checking for notificaitons");
    Services::Get().notifications().CheckOpenedFromNotification();
}

}  // namespace cs
