/*
 * Turns a finished click message into a BerpIn on the same object and ignores an unfinished one.
 */
#include "ui/BerpOnButtonClick.h"

#include "platform/content/Register.h"
#include "ui/BerpIn.h"

namespace cs {

CS_REGISTER_COMPONENT(BerpOnButtonClick)

void BerpOnButtonClick::Describe(Fields<BerpOnButtonClick>& f) {
    f.Add("length", &BerpOnButtonClick::length).Add("startScaleMultiplier", &BerpOnButtonClick::startScaleMultiplier);
}

void BerpOnButtonClick::Messages(MessageMap<BerpOnButtonClick>& m) {
    m.On<&BerpOnButtonClick::ClickedButton>("ClickedButton");
}

void BerpOnButtonClick::ClickedButton(bool finished) {
    // Both settings are read at the click, so a changed value applies from the next one.
    if (finished) BerpIn::BerpInTransform(transform(), length, startScaleMultiplier);
}

}  // namespace cs
