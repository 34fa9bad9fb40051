#pragma once
// The kinds of game, the ways a game ends and the arcade difficulty.
#include "platform/content/Fields.h"

namespace cs {

/// Kind of game; the number is what the saved "GameType" holds.
enum class GameType : int {
    Arcade = 0,            ///< full-court team-match game, two a side, game and shot clock
    ArcadeOneOnOne = 1,    ///< one a side, no clock
    AroundTheWorldMP = 2,
    ShootoutMP = 3,
    Hotspots = 4,
    HotspotsMP = 5,
    HorseMP = 6,
    Practice = 7,
    Tutorial = 8,
    Challenge = 9,
};

/// How a game ended.
enum class EndGameType : int {
    GameClockExpired = 0,
    OutOfBalls = 1,
    FinishedHotspots = 2,
    FinishedAroundTheWorld = 3,
    FinishedShootout = 4,
    OpponentQuit = 5,
    ConnectionLost = 6,
    Quit = 7,   ///< only the quit path
    Reset = 8,  ///< only the retry path
};

enum class GameDifficulty : int { Easy = 0, Medium = 1, Hard = 2 };

/// The type's name as the table spells it ("Arcade", "HotspotsMP", ...); "" for an unknown value.
const char* GameTypeName(GameType type);
/// True for the ten defined values.
bool IsKnownGameType(int value);
/// The end type's name ("GameClockExpired", ...); "" for an unknown value.
const char* EndGameTypeName(EndGameType type);

template <>
struct EnumNames<GameType> {
    static constexpr EnumName<GameType> values[] = {
        {"Arcade", GameType::Arcade},         {"ArcadeOneOnOne", GameType::ArcadeOneOnOne},
        {"AroundTheWorldMP", GameType::AroundTheWorldMP}, {"ShootoutMP", GameType::ShootoutMP},
        {"Hotspots", GameType::Hotspots},     {"HotspotsMP", GameType::HotspotsMP},
        {"HorseMP", GameType::HorseMP},       {"Practice", GameType::Practice},
        {"Tutorial", GameType::Tutorial},     {"Challenge", GameType::Challenge}};
};
template <>
struct EnumNames<EndGameType> {
    static constexpr EnumName<EndGameType> values[] = {
        {"GameClockExpired", EndGameType::GameClockExpired}, {"OutOfBalls", EndGameType::OutOfBalls},
        {"FinishedHotspots", EndGameType::FinishedHotspots}, {"FinishedAroundTheWorld", EndGameType::FinishedAroundTheWorld},
        {"FinishedShootout", EndGameType::FinishedShootout}, {"OpponentQuit", EndGameType::OpponentQuit},
        {"ConnectionLost", EndGameType::ConnectionLost},     {"Quit", EndGameType::Quit},
        {"Reset", EndGameType::Reset}};
};
template <>
struct EnumNames<GameDifficulty> {
    static constexpr EnumName<GameDifficulty> values[] = {
        {"Easy", GameDifficulty::Easy}, {"Medium", GameDifficulty::Medium}, {"Hard", GameDifficulty::Hard}};
};

}  // namespace cs
