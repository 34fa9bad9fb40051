#pragma once
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class Renderer;
class TextMesh;

/// A slot for short messages. Show and Hide both keep its renderers off, so nothing of it appears.
class POWManager : public SingletonScript<POWManager> {
    CS_COMPONENT(POWManager, SingletonScript<POWManager>)
public:
    static void Describe(Fields<POWManager>& f);

    Ref<TextMesh> text;
    /// The renderer that slides and fades.
    Ref<Renderer> textRenderer;
    bool visible = false;

    bool Visible() const { return visible; }
    void Awake() override { Reset(); }
    void Show();
    void Hide();
    /// Empties the text.
    void Reset();
    void ShowText(const std::string& message);

private:
    Routine AnimationHelper();
};

}  // namespace cs
