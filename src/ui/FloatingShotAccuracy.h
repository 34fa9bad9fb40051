#pragma once
#include <string>

#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

/// A line of shot feedback that pops in and hides 3 s after the last show.
class FloatingShotAccuracy : public UIScreen {
    CS_COMPONENT(FloatingShotAccuracy, UIScreen)
public:
    static void Describe(Fields<FloatingShotAccuracy>& f);
    static FloatingShotAccuracy* i();

    Ref<TextMesh> text;

    void OnEnable() override;
    void OnDisable() override;
    void ShowText(const std::string& saying);
    void Hide() override { UIScreen::Hide(); }
    void Hide(bool immediately);

private:
    Routine ShowHelper();
    Routine HideHelper();
};

}  // namespace cs
