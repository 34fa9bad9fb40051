#pragma once
#include "ui/UIScreen.h"

namespace cs {

/// A menu's title banner: each show drops it in with a bounce and settles it with a slight tilt.
class Header : public UIScreen {
    CS_COMPONENT(Header, UIScreen)
public:
    static Header* i();

    void OnEnable() override;
    void OnDisable() override;
    void Show() override;

private:
    Routine DropInHelper();

    /// The place a drop ends on, taken when a show finds the header at rest.
    Vector3 restLocalPos_{};
    /// A drop has moved the header off its place and not yet put it back.
    bool dropping_ = false;
};

}  // namespace cs
