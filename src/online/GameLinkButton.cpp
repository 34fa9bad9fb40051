/*
 * Answers the ButtonPressed message by opening a store page and then reporting the press to
 * analytics as one event.
 */
#include "online/GameLinkButton.h"

#include "online/QZVAnalytics.h"
#include "online/StoreLinks.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GameLinkButton)

void GameLinkButton::Messages(MessageMap<GameLinkButton>& m) { m.On<&GameLinkButton::ButtonPressed>("ButtonPressed"); }

void GameLinkButton::ButtonPressed() {
    OpenStoreLink("quennet");
    QZVAnalytics::TrackEvent("Quennet");
}

}  // namespace cs
