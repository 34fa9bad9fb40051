/*
 * Registers the screen slide-in component and lists its start offset as a described field.
 */
#include "ui/SlideInScreen.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(SlideInScreen)

void SlideInScreen::Describe(Fields<SlideInScreen>& f) { f.Add("startOffset", &SlideInScreen::startOffset); }

}  // namespace cs
