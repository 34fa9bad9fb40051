#pragma once
#include "platform/core/Component.h"

namespace cs {

class Renderer;
class TextMesh;

/// A two-sided statistic row with an icon; content only, no behaviour.
class FloatingStat : public Behaviour {
    CS_COMPONENT(FloatingStat, Behaviour)
public:
    static void Describe(Fields<FloatingStat>& f);

    Ref<TextMesh> leftItem;
    Ref<TextMesh> rightItem;
    Ref<Renderer> iconRenderer;
};

}  // namespace cs
