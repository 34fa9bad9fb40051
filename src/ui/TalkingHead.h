#pragma once
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

/// A head that pops in, shakes while it types a message into its speech bubble, and fades away.
class TalkingHead : public SingletonScript<TalkingHead> {
    CS_COMPONENT(TalkingHead, SingletonScript<TalkingHead>)
public:
    static void Describe(Fields<TalkingHead>& f);

    Ref<Transform> headTransform;
    Ref<Transform> bubbleTransform;
    /// The bubble's text.
    Ref<TextMesh> text;
    Quaternion headStartRot;

    void Awake() override;
    /// Starts a talk; the handle ends with it.
    RoutineHandle Talk(const std::string& message);

private:
    Routine TalkHelper(std::string message);
    Routine ShakeHeadHelper();
    void SetText(const std::string& s);
};

}  // namespace cs
