#pragma once
// The durable key-value store of the game: integers, floats and strings under case-sensitive keys,
// kept in an SQLite file in the data folder. Every write reaches the file at once.
#include <string>
#include <string_view>

namespace cs {

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    /// The stored integer, or defaultValue when the key is absent or holds another kind.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    /// The key holds exactly the string value (compared where it is stored, nothing copied).
    static bool Holds(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Groups the writes made while it lives into one transaction: all of them reach the file or none.
    /// Batches may nest; the outermost one commits.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// The folder of the store: $XDG_DATA_HOME/courtside/, else ~/.local/share/courtside/.
    static std::string DefaultDataFolder();
    /// Points the store at another folder (tests); closes the open file, the next access opens it.
    static void SetDataFolder(std::string folder);
    static std::string DataFolder();
    /// Full path of the store file.
    static std::string FilePath();
    /// Closes the file; the next access opens it again (a restart, for tests).
    static void Close();
};

}  // namespace cs
