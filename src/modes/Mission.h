#pragma once
// One mission goal as the mission database describes it.
#include <string>

namespace cs {

enum class MissionEvent : int { Score = 0, Dunk = 1, Round = 2, Chain = 3 };
enum class MissionScope : int { Game = 0, Global = 1 };

struct Mission {
    std::string id = "1-1";
    std::string description;
    MissionEvent targetEvent = MissionEvent::Score;
    /// Free text that goes with the event; nothing reads it.
    std::string targetEventMetadata;
    int targetScore = 0;
    MissionScope scope = MissionScope::Game;
};

}  // namespace cs
