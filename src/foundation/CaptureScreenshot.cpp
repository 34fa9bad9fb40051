/*
 * Registers a component that only carries data and binds the names of its two fields to their
 * members.
 */
#include "foundation/CaptureScreenshot.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(CaptureScreenshot)

void CaptureScreenshot::Describe(Fields<CaptureScreenshot>& f) {
    f.Add("fileName", &CaptureScreenshot::fileName).Add("upscaleFactor", &CaptureScreenshot::upscaleFactor);
}

}  // namespace cs
