/*
 * Builds the player from the system account and the saved alias, anew on each request.
 * Authenticate just sets a flag, and the next Poll turns it into one success event however often
 * it was set.
 */
#include "platform/services/LocalSignIn.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

namespace cs {

std::string LocalSignIn::LoginName() {
    // The strings in pw point into this buffer, so the name must be copied out before it goes.
    std::vector<char> buffer(4096);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        found->pw_name[0])
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user && user[0] ? user : "Player";
}

std::string LocalSignIn::CleanName(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        if (c >= ' ' && c != 0x7F) out += static_cast<char>(c);
    size_t first = out.find_first_not_of(' ');
    // With nothing but blanks left, substr would throw on npos.
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > kMaxNameBytes) {
        // A two-byte character at bytes 31 and 32 moves the cut from 32 to 31.
        size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        out.resize(cut);
    }
    return out;
}

LocalPlayer LocalSignIn::localPlayer() const {
    const std::string login = LoginName();
    std::string name = CleanName(PlayerPrefs::GetString("Alias"));
    if (name.empty()) name = CleanName(login);
    // The id keeps the raw login, so a new alias doesn't change it.
    return {"local:" + login, name.empty() ? "Player" : name};
}

void LocalSignIn::Poll(double /*now*/) {
    if (!pending_) return;
    pending_ = false;
    authenticationSucceededEvent.Raise(localPlayer().id);
}

}  // namespace cs
