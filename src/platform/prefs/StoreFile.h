#pragma once
// An SQLite store file of the data folder (the preferences, the local scores), opened the one way
// every store is: a file another program holds is waited for; a full, read-only or failing disk, or
// a file this user may not read, leaves the file as it is; in those cases the run goes on in memory
// with one warning. Only a damaged file, or one that is no store of ours (a folder, a FIFO, another
// schema), is moved aside for a fresh one, and the log line says whether the move worked.
#include <functional>
#include <initializer_list>
#include <string>

struct sqlite3;

namespace cs {

class StoreFile {
public:
    /// What kept a store file from opening.
    enum class Problem {
        None,
        Busy,
        Full,
        ReadOnly,
        NoAccess,  ///< this user may not read the file
        DiskError,
        Damaged,
        Unusable,
    };

    /// How the store is named in its log lines.
    struct Names {
        const char* file;   ///< "Preferences file"
        const char* kept;   ///< "settings": what is not saved when the file cannot be used
        const char* fresh;  ///< "starting from defaults": what a fresh file means
    };

    /// Opens db on path in write-ahead-log mode, with schema made and the file checked; a file that
    /// holds tables but none of tables is unusable. On a problem db may still be open (close it).
    static Problem OpenFile(sqlite3*& db, const std::string& path, const char* schema,
                            std::initializer_list<const char*> tables);

    /// Opens the store at path through open (which opens one path and says what kept it from opening),
    /// deals with a problem as above, and falls back to open(":memory:"). True when the file is used.
    static bool Open(const std::string& path, const Names& names, const std::function<Problem(const std::string&)>& open);

    /// The problem an SQLite result stands for, with the system error number of the failure.
    static Problem Classify(int result, int systemError);

    /// How long a file held by another program is waited for.
    static constexpr int kBusyTimeoutMs = 2000;
};

}  // namespace cs
