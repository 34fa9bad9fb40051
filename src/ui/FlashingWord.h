#pragma once
#include <string>

#include "foundation/Script.h"

namespace cs {

/// A word that shrinks and fades over a flash and then destroys its object. Nothing draws it.
class FlashingWord : public Script {
    CS_COMPONENT(FlashingWord, Script)
public:
    FlashingWord();

    std::string word;
    float wordScale = 0.0f;
    /// Opacity 0 to 1.
    float wordColor = 0.0f;
    /// Screen rectangle the word would be drawn in.
    Rect rect;

    void Flash(const std::string& tword, float maxSize, float minSize, float length);

private:
    Routine FlashHelper(float maxSize, float minSize, float length);
};

}  // namespace cs
