/*
 * Forwards events to two analytics sinks and opens the session at start. TrackEvent is static and
 * needs no component instance, while the session depends on one whose key passes IsValidKey.
 */
#include "online/QZVAnalytics.h"

#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(QZVAnalytics)

void QZVAnalytics::Describe(Fields<QZVAnalytics>& f) {
    f.Add("androidAppKey", &QZVAnalytics::androidAppKey)
        .Add("iosAppKey", &QZVAnalytics::iosAppKey)
        .Add("desktopAppKey", &QZVAnalytics::desktopAppKey);
}

void QZVAnalytics::TrackEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Analytics& sink = Services::Get().analytics();
    sink.LogEvent(name, parameters);
    sink.CustomEvent(name, parameters);
}

void QZVAnalytics::TrackEvent(const std::string& name) { TrackEvent(name, {}); }

bool QZVAnalytics::IsValidKey(const std::string& key) {
    // The length is checked first; an empty key fails here, and lower-case letters fail in the
    // loop.
    if (key.size() != 20) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void QZVAnalytics::Start() {
    // A malformed key is logged and skips the session, leaving the rest of the game running.
    if (!IsValidKey(desktopAppKey)) {
        Log::Error("Analytics key is not 20 upper-case letters and digits; no session started");
        return;
    }
    Services::Get().analytics().StartSession(desktopAppKey);
}

}  // namespace cs
