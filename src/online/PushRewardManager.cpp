/*
 * Schedules local notifications from content records and reacts to received ones. Scheduling looks
 * a record up by identifier and hands its delay and texts to the notification service. A received
 * notification merely sets gotNotification; CheckForNotificationsHelper polls that flag and opens
 * the reward windows, so the event handler itself shows nothing.
 */
#include "online/PushRewardManager.h"

#include "foundation/Debugx.h"
#include "menus/RewardScreen.h"
#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "platform/services/Services.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"
#include "ui/Dialog.h"

namespace cs {

CS_REGISTER_COMPONENT(PushRewardManager)

void Notification::Describe(Fields<Notification>& f) {
    f.Add("identifier", &Notification::identifier)
        .Add("minutes", &Notification::minutes)
        .Within(0, 525600)
        .Add("turnOverMultiplier", &Notification::turnOverMultiplier)
        .Add("pushMessage", &Notification::pushMessage)
        .Add("pushButtonName", &Notification::pushButtonName)
        .Add("title", &Notification::title)
        .Add("subTitle", &Notification::subTitle)
        .Add("callbackObject", &Notification::callbackObject).Optional()  // nothing reads it
        .Add("callbackMessage", &Notification::callbackMessage);
}

void PushRewardManager::Describe(Fields<PushRewardManager>& f) {
    f.Add("notifications", &PushRewardManager::notifications).Add("giveRewardCrumb", &PushRewardManager::giveRewardCrumb).Optional();  // giveRewardCrumb: never played
}

void PushRewardManager::Messages(MessageMap<PushRewardManager>& m) {
    // Binds the handler to its message name, so the text must stay in step with whatever sends the
    // message.
    m.On<&PushRewardManager::CloseDialogEvent>("CloseDialogEvent");
}

// The handler captures this, so the subscription lasts only while the component is enabled.
void PushRewardManager::OnEnable() {
    received_ = Subscription(Services::Get().notifications().notificationReceivedEvent,
                             [this](const std::string& text) { notificationReceivedEvent(text); });
}

void PushRewardManager::OnDisable() { received_.Reset(); }

void PushRewardManager::ScheduleLocalNotifications(const std::string& identifier) {
    const Notification* n = GetNotification(identifier);
    if (!n) return;
    // Minutes are widened to 64 bits before the conversion to seconds: 1440 minutes become 86400.
    // An unknown identifier has already returned above, with a warning logged by the lookup.
    Services::Get().notifications().Schedule(static_cast<int64_t>(n->minutes) * 60, n->title, n->subTitle,
                                             n->pushMessage, "", -1);
}

void PushRewardManager::CheckForLocalNotifications() {
    Debugx::Log("checking for notificaitons");
    Services::Get().notifications().CheckOpenedFromNotification();
}

// The pointer refers to an element of notifications, so it must not be kept across a change to
// that vector.
const Notification* PushRewardManager::GetNotification(const std::string& identifier) const {
    for (const Notification& n : notifications)
        if (n.identifier == identifier) return &n;
    Log::Warning("Unable to find notification with id: " + identifier);
    return nullptr;
}

const Notification* PushRewardManager::GetNotificationWithBody(const std::string& body) const {
    for (const Notification& n : notifications)
        if (n.pushMessage == body) return &n;
    Log::Warning("Unable to find notification with body: " + body);
    return nullptr;
}

// The text is logged but not matched to a record, so whichever notification arrives leads to the
// same reward.
void PushRewardManager::notificationReceivedEvent(const std::string& text) {
    Debugx::Log("got notification " + text);
    gotNotification = true;
}

void PushRewardManager::OneDayReturnReward() {
    // Each window is looked up separately, so a scene that lacks one of them still shows the
    // other.
    if (CoinUI* coins = CoinUI::i()) coins->Show();
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) reward->Show();
    QZVAnalytics::TrackScreen("One Day Return Reward");
}

Routine PushRewardManager::CheckForNotificationsHelper() {
    while (true) {
        if (gotNotification) {
            // Cleared before the reward is shown, so one notification is rewarded once; several
            // that arrive between two polls count as one. The loop has no exit of its own and runs
            // until its routine is stopped.
            gotNotification = false;
            OneDayReturnReward();
        }
        co_await WaitForSeconds(0.25f);
    }
}

void PushRewardManager::CloseDialogEvent(Dialog* dialog) {
    if (dialog) dialog->Close();
}

}  // namespace cs
