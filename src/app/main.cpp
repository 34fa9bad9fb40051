#include <cstdio>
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
    if (options->gameGiven) return cs::RunGames(*options);
    return options->headless ? cs::RunHeadless(*options) : cs::RunWindowed(*options);
}
