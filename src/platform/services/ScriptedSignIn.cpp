/*
 * Holds one sign-in attempt until Poll delivers its outcome; repeat calls meanwhile are only
 * counted.
 */
#include "platform/services/ScriptedSignIn.h"

namespace cs {

void ScriptedSignIn::Authenticate() {
    ++authenticateCalls;
    if (pending_) return;
    pending_ = true;
    startKnown_ = false;
}

void ScriptedSignIn::Poll(double now) {
    if (!pending_) return;
    // Authenticate gets no time, so the delay runs from the first Poll: a start of 10 with
    // delaySeconds 2 ends at 12.
    if (!startKnown_) {
        startKnown_ = true;
        start_ = now;
    }
    if (now - start_ < delaySeconds) return;
    pending_ = false;
    if (refuse) {
        authenticationFailedEvent.Raise(refusalReason);
        return;
    }
    signedIn_ = true;
    authenticationSucceededEvent.Raise(player.id);
}

}  // namespace cs
