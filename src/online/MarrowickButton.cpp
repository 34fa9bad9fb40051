/*
 * Answers a ButtonPressed message by opening the "marrowick" store link and then recording a
 * "Marrowick" analytics event.
 */
#include "online/MarrowickButton.h"

#include "online/QZVAnalytics.h"
#include "online/StoreLinks.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MarrowickButton)

void MarrowickButton::Messages(MessageMap<MarrowickButton>& m) { m.On<&MarrowickButton::ButtonPressed>("ButtonPressed"); }

void MarrowickButton::ButtonPressed() {
    OpenStoreLink("marrowick");
    QZVAnalytics::TrackEvent("Marrowick");
}

}  // namespace cs
