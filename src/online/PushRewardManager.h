#pragma once
// The local notification that invites the player back after every game, and whether the
// application was opened from one.
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class Dialog;

/// One local notification the game may schedule (content data).
struct Notification {
    std::string identifier = "SAMPLE_NAME";
    /// Delay from scheduling.
    int minutes = 0;
    int turnOverMultiplier = 1;
    /// The text shown.
    std::string pushMessage;
    std::string pushButtonName;
    std::string title;
    std::string subTitle;
    Ref<GameObject> callbackObject;
    std::string callbackMessage;

    static void Describe(Fields<Notification>& f);
};

class PushRewardManager : public SingletonScript<PushRewardManager> {
    CS_COMPONENT(PushRewardManager, SingletonScript<PushRewardManager>)
public:
    static void Describe(Fields<PushRewardManager>& f);
    static void Messages(MessageMap<PushRewardManager>& m);

    std::vector<Notification> notifications;
    /// Not played.
    AudioCrumb giveRewardCrumb;
    /// The application was opened from a notification.
    bool gotNotification = false;

    void OnEnable() override;
    void OnDisable() override;

    /// Schedules the notification with that identifier its minutes from now.
    void ScheduleLocalNotifications(const std::string& identifier);
    /// Does nothing: every finished game adds one more scheduled notification.
    void CancelLocalNotifications() {}
    /// Asks the platform whether the application was opened from a notification.
    void CheckForLocalNotifications();
    /// The first record with that identifier, or null (logged).
    const Notification* GetNotification(const std::string& identifier) const;
    /// The first record with that text, or null (logged).
    const Notification* GetNotificationWithBody(const std::string& body) const;
    void notificationReceivedEvent(const std::string& text);
    /// Shows the coin counter and opens the scratch-off reward window.
    void OneDayReturnReward();
    /// Turns a received notification into the return reward, every 0.25 s (nothing starts it).
    Routine CheckForNotificationsHelper();
    void CloseDialogEvent(Dialog* dialog);

private:
    Subscription received_;
};

}  // namespace cs
