#pragma once
// The append-only files of the data folder (the log, the analytics events): opened without waiting
// on whatever stands at their name, and moved to PATH.1 at their cap. At the cap, whatever stands at
// PATH.1 (a file, a link, an empty folder) makes way; when nothing can be moved there (a folder that
// holds something, a folder that cannot be written) the file is emptied instead, so the cap holds.
#include <cstdio>
#include <string>
#include <system_error>

namespace cs {

class FileRotation {
public:
    /// Moves path to path.1, else empties path. "" when the older file was kept, else why it was not.
    static std::string Rotate(const std::string& path);

    /// What OpenAppending found at the name.
    struct Opened {
        std::FILE* file = nullptr;  ///< null when nothing could be opened
        std::string movedTo;        ///< where a thing that was no regular file went, else ""
        std::string problem;        ///< why nothing was opened, else ""
    };
    /// Opens path to append to it. Something there that is no regular file (a FIFO, whose open would
    /// wait for a reader, a folder, a device, a socket) is moved aside first (MoveAside) and a new
    /// file begun; when it cannot be moved, nothing is opened.
    static Opened OpenAppending(const std::string& path);

    /// Renames path to the first free path.corrupt-N; the new name, or "" with ec set.
    static std::string MoveAside(const std::string& path, std::error_code& ec);
};

}  // namespace cs
