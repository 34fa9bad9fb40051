#pragma once
// The world's platform services. Each is an interface with an embedded local default, made on
// first use from the data folder in force then; tests and the runner put others in their place.
// Once a frame, at the input step, every service delivers its pending notifications, so every
// service callback runs on the main thread at a known moment.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/services/Achievements.h"
#include "platform/services/Adverts.h"
#include "platform/services/Alerts.h"
#include "platform/services/Analytics.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/Notifications.h"
#include "platform/services/Rooms.h"
#include "platform/services/SignIn.h"
#include "platform/services/UrlOpener.h"

namespace cs {

class ServicesDb;

class Services : public EngineModule {
public:
    Services();
    ~Services() override;

    /// The services of the current world.
    static Services& Get();

    /// Desktop forms for a windowed run: SDL message boxes, the browser, a 3 s advert card.
    void UseDesktop();

    SignIn& signIn();
    Leaderboards& leaderboards();
    Achievements& achievements();
    Rooms& rooms();
    Adverts& adverts();
    Analytics& analytics();
    Notifications& notifications();
    Alerts& alerts();
    UrlOpener& urlOpener();

    void SetSignIn(std::unique_ptr<SignIn> s) { signIn_ = std::move(s); }
    void SetLeaderboards(std::unique_ptr<Leaderboards> s) { leaderboards_ = std::move(s); }
    void SetAchievements(std::unique_ptr<Achievements> s) { achievements_ = std::move(s); }
    void SetRooms(std::unique_ptr<Rooms> s);
    void SetAdverts(std::unique_ptr<Adverts> s);
    void SetAnalytics(std::unique_ptr<Analytics> s) { analytics_ = std::move(s); }
    void SetNotifications(std::unique_ptr<Notifications> s) { notifications_ = std::move(s); }
    void SetAlerts(std::unique_ptr<Alerts> s) { alerts_ = std::move(s); }
    void SetUrlOpener(std::unique_ptr<UrlOpener> s) { urlOpener_ = std::move(s); }

    void PollInput() override;
    void Shutdown() override;

private:
    ServicesDb& db();

    bool desktop_ = false;
    std::shared_ptr<ServicesDb> db_;
    std::unique_ptr<SignIn> signIn_;
    std::unique_ptr<Leaderboards> leaderboards_;
    std::unique_ptr<Achievements> achievements_;
    std::unique_ptr<Rooms> rooms_;
    std::unique_ptr<Adverts> adverts_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<UrlOpener> urlOpener_;
    Subscription advertPause_;
};

}  // namespace cs
