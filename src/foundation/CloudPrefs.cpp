/*
 * Wraps PlayerPrefs with three kinds of saved value: plain ones passed straight through, arrays
 * packed into "|"-joined strings, and checked ones. A checked write stores the value and a salted
 * digest under a second key; a checked read recomputes the digest and falls back to the default on
 * a mismatch. All digests share one process-wide salt, so it has to be the same when a value is
 * written and when it is read. The helpers in prefs_detail and MD5 also serve CheckedPrefs.
 */
#include "foundation/CloudPrefs.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/prefs/Md5.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

namespace {
// A function-local static is built on first use, so the salt exists even for a call made during
// static initialisation elsewhere.
std::string& Salt() {
    static std::string salt = CloudPrefs::kDefaultSalt;
    return salt;
}

/// The check of a value: the digest of the key, the value's text and the salt, fed in pieces (no copy).
Md5::HexText Check(std::string_view key, std::string_view valueText) {
    // The order key, value, salt is part of the stored format. It must give the same digest as MD5
    // over key plus value, which CheckedPrefs compares against.
    Md5 md5;
    md5.Update(key);
    md5.Update(valueText);
    md5.Update(Salt());
    return md5.FinishHex();
}

void WriteCheckedString(std::string_view key, std::string_view val) {
    // The batch lives until the function returns, so value and check entry belong to one
    // transaction and are not committed apart.
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetString(key, val);
    // The CheckKey and digest temporaries last until the end of this full expression, which keeps
    // the views into them valid during the call.
    PlayerPrefs::SetString(prefs_detail::CheckKey(key), View(Check(key, val)));
}

void WriteCheckedInt(std::string_view key, int val) {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt(key, val);
    // An integer is digested as its decimal text: 7 under "k" gives the digest of "k7" plus the
    // salt. Readers must rebuild exactly that text.
    PlayerPrefs::SetString(prefs_detail::CheckKey(key), View(Check(key, std::to_string(val))));
}

bool CloudValueMatches(std::string_view key, std::string_view valueText) {
    return PlayerPrefs::Holds(prefs_detail::CheckKey(key), View(Check(key, valueText)));
}
}  // namespace

namespace prefs_detail {

std::string JoinInts(const std::vector<int>& values) {
    std::string out;
    // The bar goes before every element but the first, so {1, 2, 3} becomes "1|2|3" and an empty
    // array becomes the empty text.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += std::to_string(values[i]);
    }
    return out;
}

// Elements are not escaped, so they must not contain "|": "a|b" would be read back as two
// elements.
std::string JoinStrings(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += values[i];
    }
    return out;
}

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    // Empty pieces are kept: "a||b" gives "a", "" and "b", and "a|" gives "a" and "". After a
    // trailing bar start equals the text's size, which substr accepts.
    for (;;) {
        size_t bar = text.find('|', start);
        out.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return out;
        start = bar + 1;
    }
}

std::vector<int> ParseInts(std::string_view text, std::string_view key, std::string_view failurePrefix) {
    std::vector<int> out;
    for (const std::string& piece : Split(text)) {
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // from_chars stops at the first character it cannot use, so the end test is what rejects
        // "12x"; a number too large for int sets ec. Rejected pieces leave no gap: "1|x|3" gives
        // {1, 3}, so later elements move down.
        if (ec == std::errc() && end == piece.data() + piece.size() && !piece.empty())
            out.push_back(v);
        else
            Log::Error(std::string(failurePrefix) + piece + " for: " + std::string(key));
    }
    return out;
}

}  // namespace prefs_detail

// Set the salt before the first checked read or write, since existing check entries are not
// recomputed.
void CloudPrefs::SetSalt(std::string_view salt) { Salt() = salt; }
const std::string& CloudPrefs::salt() { return Salt(); }

std::string CloudPrefs::MD5(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    md5.Update(Salt());
    return std::string(View(md5.FinishHex()));
}

bool CloudPrefs::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }
// Plain setters leave any check entry alone, so writing a different value over a checked key makes
// its checked read return the default.
void CloudPrefs::SetInt(std::string_view key, int val) { PlayerPrefs::SetInt(key, val); }
int CloudPrefs::GetInt(std::string_view key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void CloudPrefs::SetFloat(std::string_view key, float val) { PlayerPrefs::SetFloat(key, val); }
float CloudPrefs::GetFloat(std::string_view key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); }
void CloudPrefs::SetString(std::string_view key, std::string_view val) { PlayerPrefs::SetString(key, val); }
std::string CloudPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void CloudPrefs::SetIntX(std::string_view key, int val) { WriteCheckedInt(key, val); }

int CloudPrefs::GetIntX(std::string_view key, int defaultValue) {
    // Presence is tested first, so the 0 passed below never stands in for the caller's default.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    int v = PlayerPrefs::GetInt(key, 0);
    return CloudValueMatches(key, std::to_string(v)) ? v : defaultValue;
}

void CloudPrefs::SetStringX(std::string_view key, std::string_view val) { WriteCheckedString(key, val); }

std::string CloudPrefs::GetStringX(std::string_view key, std::string_view defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return std::string(defaultValue);
    std::string v = PlayerPrefs::GetString(key, "");
    return CloudValueMatches(key, v) ? v : std::string(defaultValue);
}

std::string CloudPrefs::GetStringX(std::string_view key) { return PlayerPrefs::GetString(key, ""); }

// Arrays here carry no check entry, unlike those of CheckedPrefs.
void CloudPrefs::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
    PlayerPrefs::SetString(key, prefs_detail::JoinInts(intArray));
}

std::vector<int> CloudPrefs::GetIntArray(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return {};
    return prefs_detail::ParseInts(PlayerPrefs::GetString(key, ""), key, "failed to parse: ");
}

void CloudPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& stringArray) {
    PlayerPrefs::SetString(key, prefs_detail::JoinStrings(stringArray));
}

std::vector<std::string> CloudPrefs::GetStringArray(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return {};
    return prefs_detail::Split(PlayerPrefs::GetString(key, ""));
}

// Compares every pair, which suits short lists; if either list is empty the result is false.
bool CloudPrefs::ContainsKeys(const std::vector<std::string>& keys, const std::vector<std::string>& changedKeys) {
    for (const std::string& changed : changedKeys)
        for (const std::string& k : keys)
            if (k == changed) return true;
    return false;
}

}  // namespace cs
