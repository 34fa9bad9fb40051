/*
 * Keeps the flags of a recording and replays the last seconds through the animators of all players
 * at once. Playback starts a routine that moves one shared time through every recorder, a step
 * each frame, and holds playingBack true until the animators are released.
 */
#include "modes/ReplayManager.h"

#include <algorithm>
#include <vector>

#include "modes/GameState.h"
#include "platform/anim/Animator.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(ReplayManager)

void ReplayManager::StartRecording() {
    StopRecording();
    isRecording = true;
}

void ReplayManager::StopRecording() {
    if (!isRecording) return;
    isRecording = false;
    isRecordingAvailable = true;
}

RoutineHandle ReplayManager::Playback() { return StartRoutine("PlaybackHelper", PlaybackHelper()); }

namespace {
Animator* AnimatorOf(const Ref<Player>& r) {
    Player* p = r.get();
    return p ? p->animator.get() : nullptr;
}
}  // namespace

Routine ReplayManager::PlaybackHelper() {
    const std::vector<Ref<Player>> players = GameState::i()->Players;
    playingBack = true;
    Animator* mainAnimator = AnimatorOf(GameState::i()->MainPlayer());
    const float stop = mainAnimator ? mainAnimator->recorderStopTime() : 0.0f;
    // A recorder holding seconds 2 to 10 starts at 6; one holding 8 to 10 starts at 8. Without a
    // main animator both ends are 0 and the loop below is skipped.
    const float start = mainAnimator ? std::max(stop - 4.0f, mainAnimator->recorderStartTime()) : 0.0f;
    for (const Ref<Player>& r : players)
        if (Animator* a = AnimatorOf(r)) a->StartPlayback();
    // At 60 frames a second each step is 0.005 s, so 4 s of play last about 13 s.
    for (float t = start; t < stop; t += Time::deltaTime * 0.3f) {
        for (const Ref<Player>& r : players)
            if (Animator* a = AnimatorOf(r)) a->SetPlaybackTime(t);
        co_await NextFrame();
    }
    co_await WaitForSeconds(0.05f);
    for (const Ref<Player>& r : players)
        if (Animator* a = AnimatorOf(r)) a->StopPlayback();
    playingBack = false;
}

}  // namespace cs
