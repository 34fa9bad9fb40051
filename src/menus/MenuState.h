/*
 * Lists the views of the title menu under fixed numbers and pairs each with its spelling.
 */
#pragma once
#include "platform/content/Fields.h"

namespace cs {

/// The title menu's state.
enum class MenuState { Main = 0, Arcade = 1, Multiplayer = 2, Hotspots = 3, TeamMatch = 4, Store = 5, Scores = 6, Settings = 7, MoreGames = 8 };

template <>
struct EnumNames<MenuState> {
    // Nothing derives these rows from the enum, so a new state has to be added here as well.
    static constexpr EnumName<MenuState> values[] = {
        {"Main", MenuState::Main},         {"Arcade", MenuState::Arcade}, {"Multiplayer", MenuState::Multiplayer},
        {"Hotspots", MenuState::Hotspots}, {"TeamMatch", MenuState::TeamMatch}, {"Store", MenuState::Store},
        {"Scores", MenuState::Scores},     {"Settings", MenuState::Settings}, {"MoreGames", MenuState::MoreGames}};
};

}  // namespace cs
