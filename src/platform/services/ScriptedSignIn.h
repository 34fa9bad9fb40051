#pragma once
// Sign-in for tests: starts signed out; Authenticate succeeds or is refused after a delay.
#include "platform/services/SignIn.h"

namespace cs {

class ScriptedSignIn : public SignIn {
public:
    bool refuse = false;                     ///< Authenticate fails with refusalReason
    std::string refusalReason = "Sign-in refused";
    double delaySeconds = 0.0;               ///< world seconds from Authenticate to the outcome
    LocalPlayer player{"test-player", "Tester"};
    std::string launchInvitation;
    int authenticateCalls = 0;

    bool IsSignedIn() const override { return signedIn_; }
    void Authenticate() override;
    LocalPlayer localPlayer() const override { return signedIn_ ? player : LocalPlayer{}; }
    std::string launchInvitationId() const override { return launchInvitation; }
    void Poll(double now) override;
    /// Signs in at once, without notifications.
    void SetSignedIn(bool on) { signedIn_ = on; }

private:
    bool signedIn_ = false;
    bool pending_ = false;
    bool startKnown_ = false;
    double start_ = 0.0;
};

}  // namespace cs
