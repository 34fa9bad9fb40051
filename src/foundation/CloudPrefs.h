#pragma once
// Saved values with defaults, "|"-joined arrays, and checked values whose companion entry
// (key + "check") proves the game wrote them.
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class CloudPrefs {
public:
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int val);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetFloat(std::string_view key, float val);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    /// Stores the integer and its check entry in one transaction.
    static void SetIntX(std::string_view key, int val);
    /// The integer when present and its check entry matches, else defaultValue.
    static int GetIntX(std::string_view key, int defaultValue);
    static void SetStringX(std::string_view key, std::string_view val);
    static std::string GetStringX(std::string_view key, std::string_view defaultValue);
    /// The stored string or "", without looking at the check entry.
    static std::string GetStringX(std::string_view key);

    static void SetIntArray(std::string_view key, const std::vector<int>& intArray);
    static std::vector<int> GetIntArray(std::string_view key);
    static void SetStringArray(std::string_view key, const std::vector<std::string>& stringArray);
    static std::vector<std::string> GetStringArray(std::string_view key);

    /// True when any key of changedKeys is in keys.
    static bool ContainsKeys(const std::vector<std::string>& keys, const std::vector<std::string>& changedKeys);
    /// The check text of text: MD5 of text followed by the salt, as 32 lower-case hex digits.
    static std::string MD5(std::string_view text);

    /// The salt of every check entry (a setting; changing it makes stored checked values read as defaults).
    static void SetSalt(std::string_view salt);
    static const std::string& salt();
    static constexpr const char* kDefaultSalt = "c0UrT";
};

namespace prefs_detail {
/// The elements joined by "|".
std::string JoinInts(const std::vector<int>& values);
std::string JoinStrings(const std::vector<std::string>& values);
/// Splits at every "|"; the empty text is the empty array.
std::vector<std::string> Split(std::string_view text);
/// Parses each piece; logs failurePrefix + piece + " for: " + key for each that is not an integer.
std::vector<int> ParseInts(std::string_view text, std::string_view key, std::string_view failurePrefix);
/// The key of the check entry of key (key + "check"), built without the heap for the keys the game
/// uses (up to kSmall characters with its suffix).
class CheckKey {
public:
    explicit CheckKey(std::string_view key) {
        if (key.size() + kSuffix.size() > kSmall) {
            large_.assign(key).append(kSuffix);
            view_ = large_;
            return;
        }
        key.copy(small_, key.size());
        kSuffix.copy(small_ + key.size(), kSuffix.size());
        view_ = std::string_view(small_, key.size() + kSuffix.size());
    }
    CheckKey(const CheckKey&) = delete;
    CheckKey& operator=(const CheckKey&) = delete;
    operator std::string_view() const { return view_; }

private:
    static constexpr std::string_view kSuffix = "check";
    static constexpr size_t kSmall = 64;
    char small_[kSmall];
    std::string large_;
    std::string_view view_;
};
}  // namespace prefs_detail

}  // namespace cs
