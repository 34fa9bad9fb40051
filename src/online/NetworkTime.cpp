#include "online/NetworkTime.h"

#include "platform/core/Time.h"

namespace cs {

float NetworkTime::Time() { return static_cast<float>(::cs::Time::realtimeSinceStartup + offset); }

}  // namespace cs
