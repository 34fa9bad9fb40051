#pragma once
#include "platform/core/Math.h"
#include "platform/core/Screen.h"

namespace cs {

/// The screen's size and safe area at one moment; layout components redo their work when it changes
/// (a desktop window is resizable).
struct ScreenShape {
    int width = 0;
    int height = 0;
    Rect safeArea;

    static ScreenShape Now() { return {Screen::width, Screen::height, Screen::safeArea}; }
    bool operator==(const ScreenShape& o) const = default;
    /// True (and remembers the new shape) when the screen changed since the last call.
    bool Changed() {
        const ScreenShape now = Now();
        if (now == *this) return false;
        *this = now;
        return true;
    }
};

}  // namespace cs
