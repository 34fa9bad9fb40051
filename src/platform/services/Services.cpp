/*
 * Holds one world's services and makes each default on first request, so a service nobody asks for
 * costs nothing. The leaderboards and achievements share one ServicesDb, and the leaderboards ask
 * signIn() for the current player. PollInput drives the services that exist and ties the adverts'
 * pause event to the engine. That subscription depends on the current adverts object, so
 * SetAdverts and Shutdown drop it.
 */
#include "platform/services/Services.h"

#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/EnetRooms.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/LocalAchievements.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/LocalLeaderboards.h"
#include "platform/services/LocalSignIn.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/SdlAlerts.h"
#include "platform/services/SdlUrlOpener.h"
#include "platform/services/ServicesDb.h"
#include "platform/services/StoredNotifications.h"

namespace cs {

namespace {
constexpr double kDesktopAdvertSeconds = 3.0;
}

Services::Services() = default;
// If Shutdown has already run, this runs it again; rooms_ stays set, so the rooms then get a
// second Shutdown call.
Services::~Services() { Shutdown(); }

Services& Services::Get() { return Engine::Current().GetModule<Services>(); }

// Replaces any alerts, URL opener and adverts set earlier, so other replacements must be set after
// this call.
void Services::UseDesktop() {
    desktop_ = true;
    alerts_ = std::make_unique<SdlAlerts>();
    urlOpener_ = std::make_unique<SdlUrlOpener>();
    SetAdverts(std::make_unique<LocalAdverts>(kDesktopAdvertSeconds));
}

ServicesDb& Services::db() {
    // The data folder is read only here; a later change of folder does not move a database object
    // already made.
    if (!db_) db_ = std::make_shared<ServicesDb>(ServicesDb::FileIn(PlayerPrefs::DataFolder()));
    return *db_;
}

SignIn& Services::signIn() {
    if (!signIn_) signIn_ = std::make_unique<LocalSignIn>();
    return *signIn_;
}

Leaderboards& Services::leaderboards() {
    if (!leaderboards_) {
        // Called for its effect: it fills db_, which would otherwise be passed on as a null
        // pointer.
        db();
        // The player is looked up through signIn() at each call of the lambda, so a sign-in
        // service replaced later is seen.
        leaderboards_ = std::make_unique<LocalLeaderboards>(db_, [this] { return signIn().localPlayer(); });
    }
    return *leaderboards_;
}

Achievements& Services::achievements() {
    if (!achievements_) {
        db();
        achievements_ = std::make_unique<LocalAchievements>(db_);
    }
    return *achievements_;
}

Rooms& Services::rooms() {
    if (!rooms_) rooms_ = std::make_unique<EnetRooms>();
    return *rooms_;
}

void Services::SetRooms(std::unique_ptr<Rooms> s) {
    // The outgoing rooms are shut down before they are destroyed. Setting null is allowed: the
    // next rooms() call makes the default.
    if (rooms_) rooms_->Shutdown();
    rooms_ = std::move(s);
}

Adverts& Services::adverts() {
    if (!adverts_) SetAdverts(std::make_unique<LocalAdverts>(desktop_ ? kDesktopAdvertSeconds : 0.0));
    return *adverts_;
}

void Services::SetAdverts(std::unique_ptr<Adverts> s) {
    advertPause_.Reset();  // made again at the next input step, in this world
    adverts_ = std::move(s);
}

Analytics& Services::analytics() {
    if (!analytics_) analytics_ = std::make_unique<JsonLinesAnalytics>(PlayerPrefs::DataFolder());
    return *analytics_;
}

Notifications& Services::notifications() {
    if (!notifications_) notifications_ = std::make_unique<StoredNotifications>();
    return *notifications_;
}

Alerts& Services::alerts() {
    if (!alerts_) alerts_ = std::make_unique<ScriptedAlerts>();
    return *alerts_;
}

UrlOpener& Services::urlOpener() {
    if (!urlOpener_) urlOpener_ = std::make_unique<RecordingUrlOpener>();
    return *urlOpener_;
}

void Services::PollInput() {
    const double now = Time::realtimeSinceStartup;
    // The null checks keep polling from creating services that were never requested.
    if (rooms_) rooms_->Poll(now);
    if (signIn_) signIn_->Poll(now);
    if (leaderboards_) leaderboards_->Poll(now);
    if (adverts_) {
        // The game is paused while an advert covers it, as on a phone. Made here, inside this
        // world's step, so the listener belongs to the world the advert covers.
        if (!advertPause_.active())
            advertPause_ = Subscription(adverts_->applicationPauseEvent, [](bool paused) {
                if (Engine::HasCurrent()) Engine::Current().SendApplicationPause(paused);
            });
        // Polled after the subscription is made, so a pause raised during this very call already
        // reaches the engine.
        adverts_->Poll(now);
    }
    if (notifications_) notifications_->Poll(now);
    if (alerts_) alerts_->Poll(now);
}

void Services::Shutdown() {
    if (rooms_) rooms_->Shutdown();
    advertPause_.Reset();
}

}  // namespace cs
