/*
 * Reads the command's output to its end before closing the pipe, since pclose waits for the
 * command and yields the status decoded here.
 */
#include "support/ShellCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace cs::test {

CommandResult RunShellCommand(const std::string& command) {
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cs::test
