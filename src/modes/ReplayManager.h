#pragma once
// The replay recorder: recording flags and a slow-motion playback of the last seconds of play
// through the players' animation recorders. Nothing starts a recording or a playback.
#include "foundation/SingletonScript.h"

namespace cs {

class ReplayManager : public SingletonScript<ReplayManager> {
    CS_COMPONENT(ReplayManager, SingletonScript<ReplayManager>)
public:
    bool isRecording = false;
    bool isRecordingAvailable = false;
    bool playingBack = false;

    bool IsRecording() const { return isRecording; }
    bool IsRecordingAvailable() const { return isRecordingAvailable; }
    bool PlayingBack() const { return playingBack; }

    /// Closes a running recording (keeping it) and starts a new one.
    void StartRecording();
    /// Ends a running recording and keeps it for playback.
    void StopRecording();
    /// Plays the last 4 s the main player's recorder holds at 0.3 speed; the handle ends with it.
    RoutineHandle Playback();

private:
    Routine PlaybackHelper();
};

}  // namespace cs
