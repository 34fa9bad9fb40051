#pragma once
// A command line run through the shell, for the tests that start the game's programs.
#include <string>

namespace cs::test {

struct CommandResult {
    /// The exit status, or -1 when the command could not start or did not exit by itself.
    int code = -1;
    /// What the command wrote on the stream the shell hands back (stdout, after its redirections).
    std::string out;
};

CommandResult RunShellCommand(const std::string& command);

}  // namespace cs::test
