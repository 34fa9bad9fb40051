/*
 * Plays one message at a time: ShowText sets the text and restarts a routine that slides the slot
 * in, waits, fades it out, empties the text and disables the renderer. Hide stops that routine at
 * whatever point it has reached.
 */
#include "ui/POWManager.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/FadeOut.h"
#include "ui/SlideIn.h"

namespace cs {

CS_REGISTER_COMPONENT(POWManager)

void POWManager::Describe(Fields<POWManager>& f) { f.Add("text", &POWManager::text).Add("textRenderer", &POWManager::textRenderer); }

void POWManager::Reset() {
    if (text) text->SetText("");
}

void POWManager::Show() {
    Utilityx::SetVisibility(transform(), false);
    visible = true;
}

void POWManager::Hide() {
    StopAllRoutines();
    Utilityx::SetVisibility(transform(), false);
    visible = false;
}

void POWManager::ShowText(const std::string& message) {
    if (text) text->SetText(message);
    // The earlier message's routine has to end first, or its closing Reset would empty the new
    // text part-way through.
    StopRoutine("AnimationHelper");
    StartRoutine("AnimationHelper", AnimationHelper());
}

Routine POWManager::AnimationHelper() {
    Transform* slot = textRenderer ? textRenderer->transform() : nullptr;
    if (slot) SlideIn::SlideInTransform(slot, 0.5f, Vector3::right() * 2.0f);
    co_await WaitForSeconds(2.0f);
    if (slot) FadeOut::FadeOutTransform(slot, 0.2f);
    // Slightly longer than the 0.2 s fade, so the text is emptied only after it has faded.
    co_await WaitForSeconds(0.21f);
    Reset();
    if (textRenderer) textRenderer->SetEnabled(false);
}

}  // namespace cs
