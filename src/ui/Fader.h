#pragma once
// The black full-screen quad that covers the picture at once or fades in and out in real time.
#include "foundation/SingletonScript.h"

namespace cs {

class Renderer;

class Fader : public SingletonScript<Fader> {
    CS_COMPONENT(Fader, SingletonScript<Fader>)
public:
    static void Describe(Fields<Fader>& f);

    /// The quad covering the whole view; its material's main colour is set here.
    Ref<Renderer> quad;
    /// Opacity of the quad, 0 clear to 1 black.
    float blackOverlay = 0.0f;

    float BlackOverlay() const { return blackOverlay; }
    /// Black at once (a running fade stops).
    void Show();
    /// Clear at once, quad off (a running fade stops).
    void Hide();
    /// Fades 0 to 1 over length real seconds; the quad stays on. Callers may wait on the handle.
    RoutineHandle FadeToBlack(float length);
    /// Fades 1 to 0 over length real seconds, then switches the quad off.
    RoutineHandle FadeFromBlack(float length);

private:
    Routine FadeHelper(float from, float to, float length);
    void SetQuad(float overlay, bool on);
};

}  // namespace cs
