/*
 * Writes go through the checked setters of CloudPrefs; reads fetch the value from PlayerPrefs,
 * recompute the digest of key, value text and salt, and compare it with the check entry. Arrays
 * are packed into one string and take the string path, so a single check covers the whole array.
 */
#include "foundation/CheckedPrefs.h"

#include "foundation/CloudPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

namespace {
// Key and value are joined without a separator, matching the order in which CloudPrefs feeds its
// digest when writing.
bool CheckedValueMatches(std::string_view key, std::string_view valueText) {
    std::string text(key);
    text += valueText;
    return PlayerPrefs::GetString(prefs_detail::CheckKey(key), "") == CloudPrefs::MD5(text);
}
}  // namespace

void CheckedPrefs::SetInt(std::string_view key, int val) { CloudPrefs::SetIntX(key, val); }

int CheckedPrefs::GetInt(std::string_view key, int defaultValue) {
    int v = PlayerPrefs::GetInt(key, defaultValue);
    // For an absent key v already equals defaultValue, so the outcome of the check makes no
    // difference.
    return CheckedValueMatches(key, std::to_string(v)) ? v : defaultValue;
}

void CheckedPrefs::SetString(std::string_view key, std::string_view val) { CloudPrefs::SetStringX(key, val); }

std::string CheckedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string v = PlayerPrefs::GetString(key, defaultValue);
    return CheckedValueMatches(key, v) ? v : std::string(defaultValue);
}

// For example {3, 5} under key "k" is stored as "3|5", with a check over "k3|5" and the salt.
void CheckedPrefs::SetIntArray(std::string_view key, const std::vector<int>& array) {
    SetString(key, prefs_detail::JoinInts(array));
}

void CheckedPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& array) {
    SetString(key, prefs_detail::JoinStrings(array));
}

std::vector<int> CheckedPrefs::GetIntArray(std::string_view key) {
    std::string text = GetString(key);
    if (text.empty()) return {};
    return prefs_detail::ParseInts(text, key, "failed to parse1: ");
}

std::vector<std::string> CheckedPrefs::GetStringArray(std::string_view key) {
    std::string text = GetString(key);
    if (text.empty()) return {};
    return prefs_detail::Split(text);
}

std::string CheckedPrefs::MD5(std::string_view text) { return CloudPrefs::MD5(text); }

}  // namespace cs
