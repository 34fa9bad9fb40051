#pragma once
// A figure with its label; no screen uses it.
#include "platform/core/Object.h"

namespace cs {

class TextMesh;

struct Stat {
    Ref<TextMesh> score;
    Ref<TextMesh> label;
};

}  // namespace cs
