#pragma once

namespace cs {

/// The click and wipe sounds of the interface, played through UIManager::PlaySound.
enum class UISound {
    MainButton = 0,
    AltButton = 1,
    Swipe = 2,
    SwipeAlt = 3,
    Switch = 4,  ///< sounds as MainButton
};

}  // namespace cs
