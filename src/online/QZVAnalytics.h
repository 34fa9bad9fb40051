#pragma once
// The one place usage events leave the game: each goes to the analytics service and, in the same
// call, to the platform's custom-event analytics.
#include <string>

#include "foundation/Script.h"
#include "platform/services/Analytics.h"

namespace cs {

class QZVAnalytics : public Script {
    CS_COMPONENT(QZVAnalytics, Script)
public:
    static void Describe(Fields<QZVAnalytics>& f);

    /// The analytics key of each build target: 20 upper-case letters and digits.
    std::string androidAppKey = "CSANDROID00000000000";
    std::string iosAppKey = "CSIOS000000000000000";
    std::string desktopAppKey = "CSDESKTOP00000000000";

    /// Sends the event with its parameters to both sinks (not timed).
    static void TrackEvent(const std::string& name, const AnalyticsParameters& parameters);
    /// Sends the event without parameters.
    static void TrackEvent(const std::string& name);
    /// Records nothing.
    static void TrackScreen(const std::string& name) { (void)name; }

    /// Whether the text is a well-formed key (20 upper-case letters and digits).
    static bool IsValidKey(const std::string& key);

    /// Starts the analytics session with this platform's key.
    void Start() override;
};

}  // namespace cs
