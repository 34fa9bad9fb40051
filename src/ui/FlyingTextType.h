/*
 * Defines the kinds of flying text and the names that content can give them.
 */
#pragma once
#include "platform/content/Fields.h"

namespace cs {

/// The pool a flying text belongs to.
enum class FlyingTextType { Score = 0, Miss = 1, Dunk = 2, Coin = 3 };

// A new kind needs a row here, a case in FlyingTextManager::Template and a count in its pool
// table.
template <>
struct EnumNames<FlyingTextType> {
    static constexpr EnumName<FlyingTextType> values[] = {{"Score", FlyingTextType::Score},
                                                          {"Miss", FlyingTextType::Miss},
                                                          {"Dunk", FlyingTextType::Dunk},
                                                          {"Coin", FlyingTextType::Coin}};
};

}  // namespace cs
