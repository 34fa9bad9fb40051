/*
 * Pumps SDL's events into the feed before AdvanceInputFrame consumes it, so fresh input counts in
 * the same frame.
 */
#include "platform/input/InputModule.h"

#include <SDL.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace cs {

void InputModule::PollInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SdlInput::Pump();
    AdvanceInputFrame(Time::unscaledDeltaTime);
}

void InputModule::Shutdown() { SdlInput::Shutdown(); }

}  // namespace cs
