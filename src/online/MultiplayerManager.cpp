#include "online/MultiplayerManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplayerManager)

void MultiplayerManager::SendPacket(std::span<const uint8_t>, bool) {}

}  // namespace cs
