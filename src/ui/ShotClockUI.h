#pragma once
#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

/// A shot-clock label ("18s"), written every frame whether shown or not.
class ShotClockUI : public SingletonScript<ShotClockUI> {
    CS_COMPONENT(ShotClockUI, SingletonScript<ShotClockUI>)
public:
    static void Describe(Fields<ShotClockUI>& f);

    Ref<TextMesh> textMesh;

    void Hide();
    void LateUpdate() override;
};

}  // namespace cs
