#pragma once
// The local profile: signed in at once, named by the saved "Alias" setting, else the login name.
#include "platform/services/SignIn.h"

namespace cs {

class LocalSignIn : public SignIn {
public:
    /// Longest display name, in bytes of UTF-8.
    static constexpr size_t kMaxNameBytes = 32;

    bool IsSignedIn() const override { return true; }
    void Authenticate() override { pending_ = true; }
    LocalPlayer localPlayer() const override;
    void Poll(double now) override;

    /// The user's login name ("Player" when the system has none).
    static std::string LoginName();
    /// name without control characters and surrounding blanks, cut to kMaxNameBytes at a character boundary.
    static std::string CleanName(const std::string& name);

private:
    bool pending_ = false;
};

}  // namespace cs
