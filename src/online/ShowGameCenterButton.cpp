/*
 * Answers a button press with a click sound and then the HOTSPOTS_SCORE leaderboard. Both managers
 * are looked up at each press, and a lookup that gives null just skips its own step.
 */
#include "online/ShowGameCenterButton.h"

#include "online/LeaderboardManager.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(ShowGameCenterButton)

void ShowGameCenterButton::Messages(MessageMap<ShowGameCenterButton>& m) { m.On<&ShowGameCenterButton::ButtonPressed>("ButtonPressed"); }

void ShowGameCenterButton::ButtonPressed() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (LeaderboardManager* boards = OptionalSingleton<LeaderboardManager>()) boards->ShowLeaderboard("HOTSPOTS_SCORE");
}

}  // namespace cs
