#pragma once
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

/// A banner that drops in with a message and rises out of view 2.2 s later.
class AchievementUI : public SingletonScript<AchievementUI> {
    CS_COMPONENT(AchievementUI, SingletonScript<AchievementUI>)
public:
    static void Describe(Fields<AchievementUI>& f);

    Ref<TextMesh> text;
    /// The banner's resting local position.
    Vector3 startLocalPos;

    void Start() override;
    void Show(const std::string& message);
    void Hide(bool immediately);

private:
    Routine DropHelper();
    Routine RiseLaterHelper();
    Routine RiseHelper();
};

}  // namespace cs
