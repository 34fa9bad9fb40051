#include "platform/input/InputModule.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace cs {

void InputModule::PollInput() { AdvanceInputFrame(Time::unscaledDeltaTime); }

}  // namespace cs
