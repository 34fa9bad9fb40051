#pragma once
#include "platform/content/Fields.h"

namespace cs {

/// The store's item category; its upper-case name is the store header.
enum class RosterState { Teams = 0, Shoes = 1, Balls = 2, Dunks = 3 };

template <>
struct EnumNames<RosterState> {
    static constexpr EnumName<RosterState> values[] = {{"Teams", RosterState::Teams},
                                                       {"Shoes", RosterState::Shoes},
                                                       {"Balls", RosterState::Balls},
                                                       {"Dunks", RosterState::Dunks}};
};

}  // namespace cs
