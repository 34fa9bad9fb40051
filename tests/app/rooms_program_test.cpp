// The courtside-rooms program from the command line: where it refuses to listen, and why.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <string>

#include "support/ShellCommand.h"
#include "support/TestPaths.h"

namespace cs::test {
namespace {

/// Runs the room server (killed after 5 s, should it start listening) and collects stdout and stderr.
CommandResult RunRooms(const std::string& args) {
    return RunShellCommand("timeout 5 " + RoomsPath() + " " + args + " 2>&1");
}

TEST(RoomsProgram, EachAddressItCannotListenOnHasItsOwnError) {
    // A port of this machine taken by the test itself.
    enet_initialize();
    ENetSocket taken = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    ASSERT_EQ(enet_socket_bind(taken, &at), 0);
    ASSERT_EQ(enet_socket_get_address(taken, &at), 0);
    const std::string takenPort = std::to_string(at.port);
    struct Case {
        std::string args;
        int code;
        std::string expected;
    } cases[] = {
        {"--bind ''", 2, "--bind needs an IP address of this machine, not ''"},
        {"--port 40999 --bind 192.0.2.1", 1, "can't listen on 192.0.2.1: not an address of this machine"},
        {"--port 40999 --bind ::1", 1, "can't listen on ::1: IPv6 is not supported"},
        {"--port 40999 --bind localhost", 1, "not an IP address: localhost"},
        {"--port " + takenPort + " --bind 127.0.0.1", 1, "can't listen on port " + takenPort + " (in use?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandResult r = RunRooms(c.args);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
    enet_socket_destroy(taken);
}

}  // namespace
}  // namespace cs::test
