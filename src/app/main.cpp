/*
 * Turns the command line into options, settles the content folder and hands over to one of three
 * run modes, whose return value becomes the exit code. Arguments that fail to parse end with 2
 * before any content lookup.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = cs::ParseArguments(args, error);
    if (!options) {
        std::fprintf(stderr, "courtside: %s\n%s", error.c_str(), cs::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(cs::kUsage, stdout);
        return 0;
    }
    // With ec passed, a failed link read yields an empty path instead of throwing.
    std::error_code ec;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    options->content = cs::ResolveContentFolder(*options, std::getenv("COURTSIDE_CONTENT"), program);
    // Tested first, so a given game wins over headless.
    if (options->gameGiven) return cs::RunGames(*options);
    return options->headless ? cs::RunHeadless(*options) : cs::RunWindowed(*options);
}
