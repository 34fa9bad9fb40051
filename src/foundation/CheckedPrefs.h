#pragma once
// Saved values that always carry a check entry (key + "check"): every write stores it, every read verifies it.
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class CheckedPrefs {
public:
    /// Stores the integer and its check entry in one transaction.
    static void SetInt(std::string_view key, int val);
    /// The stored integer if its check entry matches, else defaultValue (also when absent).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetIntArray(std::string_view key, const std::vector<int>& array);
    static void SetStringArray(std::string_view key, const std::vector<std::string>& array);
    /// Empty when absent, empty or failing its check; pieces that are not integers are skipped with a log line.
    static std::vector<int> GetIntArray(std::string_view key);
    static std::vector<std::string> GetStringArray(std::string_view key);
    static std::string MD5(std::string_view text);
};

}  // namespace cs
