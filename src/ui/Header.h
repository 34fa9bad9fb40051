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
};

}  // namespace cs
