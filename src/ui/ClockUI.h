#pragma once
#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

/// The game clock: "2:05" from a minute up, "42s" from ten seconds, "9.4s" below.
class ClockUI : public SingletonScript<ClockUI> {
    CS_COMPONENT(ClockUI, SingletonScript<ClockUI>)
public:
    static void Describe(Fields<ClockUI>& f);

    Ref<TextMesh> textMesh;
    bool visible = false;

    void Show();
    void Hide();
    void LateUpdate() override;

    /// The clock's text for a clock in seconds, into out; returns the length.
    static size_t Format(float clock, char* out, size_t size);
};

}  // namespace cs
