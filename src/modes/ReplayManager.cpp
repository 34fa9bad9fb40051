#include "modes/ReplayManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(ReplayManager)

void ReplayManager::StopRecording() {
    if (!isRecording) return;
    isRecording = false;
    isRecordingAvailable = true;
}

}  // namespace cs
