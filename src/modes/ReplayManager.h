#pragma once
// The replay recorder. Here: its recording flags, which a miss stops.
#include "foundation/SingletonScript.h"

namespace cs {

class ReplayManager : public SingletonScript<ReplayManager> {
    CS_COMPONENT(ReplayManager, SingletonScript<ReplayManager>)
public:
    bool isRecording = false;
    bool isRecordingAvailable = false;

    /// Ends a running recording and keeps it for playback.
    void StopRecording();
};

}  // namespace cs
