/*
 * Times how long a player takes to press after a cue appears. Begin clears the totals and starts
 * the routine, which waits, shows the cue and adds up frame times until a press. End turns the
 * totals into an average and stops whatever is still running.
 */
#include "foundation/TimeActionManager.h"

#include <charconv>
#include <cmath>

#include "foundation/HierarchySwitches.h"
#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(TimeActionManager)

namespace {
/// The shortest text that reads back as v ("NaN" for not a number).
std::string FloatText(float v) {
    // Handled apart because to_chars would write it in lower case.
    if (std::isnan(v)) return "NaN";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

void TimeActionManager::Describe(Fields<TimeActionManager>& f) {
    f.Add("pressRenderer", &TimeActionManager::pressRenderer);
}

void TimeActionManager::ShowCue(bool on) {
    if (GameObject* cue = pressRenderer.get())
        HierarchySwitches::setRendererEnabled(cue, on);
}

void TimeActionManager::Start() { ShowCue(false); }

void TimeActionManager::Begin() {
    eventsFired = 0;
    totalTimeOff = 0.0f;
    StartRoutine("ActionHelper", ActionHelper());
}

Routine TimeActionManager::ActionHelper() {
    co_await WaitForSeconds(Random::Range(0.2f, 0.6f));
    // Counted only once the wait is over, so calling End during the wait divides 0 by 0: the log
    // shows NaN and the result is false.
    ++eventsFired;
    ShowCue(true);
    for (;;) {
        // The press is tested before time is added, so one in the very frame the cue appears
        // counts as 0 seconds.
        if (Inputx::InputDown() || Input::GetKeyDown(KeyCode::Space)) {
            ShowCue(false);
            co_return;
        }
        totalTimeOff += Utilityx::DeltaTime();
        co_await NextFrame{};
    }
}

bool TimeActionManager::End() {
    const float average = totalTimeOff / static_cast<float>(eventsFired);
    Log::Info("Time off: " + FloatText(average));
    // A routine stopped while waiting for a press never reaches its own hiding of the cue, so End
    // hides it next.
    StopRoutine("ActionHelper");
    ShowCue(false);
    return average < 0.4f;
}

}  // namespace cs
