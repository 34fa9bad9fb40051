#pragma once
// The in-game header: a bar at the top that slides down into view when play begins and up when it
// pauses, and that shows or hides the widgets living in it and the pause button as a group.
#include "foundation/SingletonScript.h"

namespace cs {

class HeaderUI : public SingletonScript<HeaderUI> {
    CS_COMPONENT(HeaderUI, SingletonScript<HeaderUI>)
public:
    /// The header's local position in view, recorded before its first frame.
    Vector3 startLocalPos;
    bool visible = false;

    bool Visible() const { return visible; }

    void Start() override;
    /// Shows the mode's widgets and the pause button and brings the header into view.
    void Show(bool immediately);
    /// At once: hides every header widget; otherwise only slides the header out of view.
    void Hide(bool immediately);
    /// For a new game: hidden at once and the widgets reset.
    void Reset();
    /// Hides everything but the dunk bar.
    void HideExceptDunkBar();

private:
    void ShowRunningPowerup();
    Routine SlideHelper(float fromY, float toY);
};

}  // namespace cs
