#pragma once
// The move of a capped file to PATH.1 (the log, the analytics events): whatever stands at PATH.1
// (a file, a link, an empty folder) makes way; when nothing can be moved there (a folder that holds
// something, a folder that cannot be written) the file is emptied instead, so the cap holds either way.
#include <string>

namespace cs {

class FileRotation {
public:
    /// Moves path to path.1, else empties path. "" when the older file was kept, else why it was not.
    static std::string Rotate(const std::string& path);
};

}  // namespace cs
