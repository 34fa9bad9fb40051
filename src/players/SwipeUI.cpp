/*
 * Runs one routine that turns presses into swipes. Show starts it and Hide stops it. It first
 * waits for a running game, then for each press notes the start, moves this object with the
 * pointer so the trail follows, and raises the finished event on release.
 */
#include "players/SwipeUI.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "players/SwipeRenderer.h"
#include "simulation/CourtManager.h"

namespace cs {

CS_REGISTER_COMPONENT(SwipeUI)

void SwipeUI::Awake() {
    trail = GetComponent<SwipeRenderer>();
    const float aspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    // World units with a half-height of 1: a 1920 by 1080 screen gives x from about -1.78 to 1.78.
    xRange = {-aspect, aspect};
    yRange = {-1.0f, 1.0f};
    if (SwipeRenderer* t = trail.get()) t->emit = false;
}

void SwipeUI::Show() {
    // Drops a loop already running, so a repeated Show begins again with the wait for the game.
    StopRoutine("InputHelper");
    StartRoutine("InputHelper", InputHelper());
}

void SwipeUI::Hide() { StopRoutine("InputHelper"); }

Vector3 SwipeUI::SwipePoint() const {
    const Vector3 at = Inputx::InputPosition(0);
    return {xRange.Lerp(at.x / static_cast<float>(Screen::width)), yRange.Lerp(at.y / static_cast<float>(Screen::height)),
            5.0f};
}

Routine SwipeUI::InputHelper() {
    for (;;) {
        // Checked only before the first swipe; later swipes in this loop don't ask again.
        CourtManager* court = CourtManager::Exists() ? CourtManager::i() : nullptr;
        if (court && court->GameOn()) break;
        co_await NextFrame{};
    }
    for (;;) {
        while (!Inputx::InputDown()) co_await NextFrame{};
        const Vector3 start = SwipePoint();
        Vector3 end = start;
        float timer = 0.0f;
        if (SwipeRenderer* t = trail.get()) t->emit = true;
        while (Inputx::InputDown()) {
            end = SwipePoint();
            transform()->SetPosition(end);
            timer += Time::deltaTime;
            co_await NextFrame{};
        }
        if (SwipeRenderer* t = trail.get()) t->emit = false;
        if (swipeFinishedEvent.ListenerCount() > 0) swipeFinishedEvent.Raise({start.x, start.y}, {end.x, end.y}, timer);
        co_await NextFrame{};
    }
}

}  // namespace cs
