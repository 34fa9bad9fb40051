/*
 * Decides which addresses may be opened and logs the refused ones, for the UrlOpener
 * implementations to use.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

namespace cs {

namespace {
constexpr size_t kMaxUrlLength = 2048;

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // Taken as unsigned so that bytes above 0x7F pass; as negative chars they would count as below
    // a space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

void UrlOpener::LogRefusal(std::string_view url) {
    // Cut to the maximum length, so an overlong address cannot flood the log.
    std::string shown(url.substr(0, kMaxUrlLength));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
    Log::Warning("Refused to open URL: " + shown);
}

}  // namespace cs
