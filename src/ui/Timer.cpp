/*
 * Each frame Update takes the frame's time off timeLeft, writes the result to the label and, on
 * the frame that reaches zero or below, raises the shared event.
 */
#include "ui/Timer.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/TextMesh.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(Timer)

void Timer::Describe(Fields<Timer>& f) { f.Add("text", &Timer::text).Add("timeLeft", &Timer::timeLeft); }

void Timer::Update() {
    // A timer that starts at zero or below never raises the event.
    if (timeLeft <= 0.0f) return;
    timeLeft -= Time::deltaTime;
    char label[32];
    const size_t n = NumberText::N0(timeLeft, label, sizeof label);
    NumberText::SetIfChanged(text.get(), std::string_view(label, n));
    if (timeLeft <= 0.0f) timerExpiredEvent.Raise();
}

}  // namespace cs
