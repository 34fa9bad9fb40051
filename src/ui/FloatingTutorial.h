#pragma once
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

/// A tutorial line that slides in and leaves 0.6 s after play starts.
class FloatingTutorial : public UIScreen {
    CS_COMPONENT(FloatingTutorial, UIScreen)
public:
    static void Describe(Fields<FloatingTutorial>& f);
    static FloatingTutorial* i();

    Ref<TextMesh> text;
    /// The part that slides.
    Ref<Transform> textTransform;

    void OnEnable() override;
    void OnDisable() override;
    void Show() override;

private:
    Routine LeaveHelper();
};

}  // namespace cs
