#include "ClickLog.h"

namespace cs::test {
CS_REGISTER_COMPONENT(ClickLog)
}  // namespace cs::test
