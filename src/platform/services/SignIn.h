#pragma once
// The game service's sign-in and the local player's information.
#include <string>

#include "platform/core/Event.h"

namespace cs {

/// The signed-in player as the game service knows him.
struct LocalPlayer {
    std::string id;           ///< stable id, empty when nobody is signed in
    std::string displayName;  ///< shown to other players
};

class SignIn {
public:
    virtual ~SignIn() = default;

    virtual bool IsSignedIn() const = 0;
    /// Starts signing in; the outcome arrives as authenticationSucceededEvent or authenticationFailedEvent.
    virtual void Authenticate() = 0;
    /// The signed-in player; empty id and name while nobody is signed in.
    virtual LocalPlayer localPlayer() const = 0;
    /// The invitation the application was launched from; empty when none.
    virtual std::string launchInvitationId() const { return {}; }
    /// Delivers outcomes due by now (seconds of the world's real time).
    virtual void Poll(double now) = 0;

    /// Signed in (the player's id).
    Event<const std::string&> authenticationSucceededEvent;
    /// Sign-in refused (the reason).
    Event<const std::string&> authenticationFailedEvent;
};

}  // namespace cs
