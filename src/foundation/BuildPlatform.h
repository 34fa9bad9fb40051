#pragma once
// The platform this build presents itself as: content and input rely on its name and flags.
#include <string_view>

namespace cs {

/// Platform adjusters compare their platformName with this.
inline constexpr std::string_view kBuildPlatformName = "Android";
/// Inputx reads single touches only on iOS builds; this build takes the pointer path.
inline constexpr bool kBuildUsesTouchPath = false;

}  // namespace cs
