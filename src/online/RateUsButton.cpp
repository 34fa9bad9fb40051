/*
 * Opens the store page saved under the key "rateUs" when the button's message arrives; the success
 * result is dropped.
 */
#include "online/RateUsButton.h"

#include "online/StoreLinks.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(RateUsButton)

void RateUsButton::Messages(MessageMap<RateUsButton>& m) { m.On<&RateUsButton::ButtonPressed>("ButtonPressed"); }

void RateUsButton::ButtonPressed() {
    OpenStoreLink("rateUs");
}

}  // namespace cs
