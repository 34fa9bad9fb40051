/*
 * Slides two letterbox bars between stored positions. Awake records where the bars stand and
 * derives the waiting positions, so it has to run before any show or hide. Show and Hide share one
 * routine that differs only in direction and in when the renderers are switched.
 */
#include "presentation/BlackBars.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(BlackBars)

void BlackBars::Describe(Fields<BlackBars>& f) { f.Add("topBar", &BlackBars::topBar).Add("bottomBar", &BlackBars::bottomBar); }

void BlackBars::Awake() {
    if (Transform* top = topBar.get()) {
        topBarVisiblePos = top->position();
        // A top bar at y 1 waits at y 1.6; a bottom bar at y -1 waits at y -1.6.
        topBarOutPos = topBarVisiblePos + Vector3(0, 0.6f, 0);
    }
    if (Transform* bottom = bottomBar.get()) {
        bottomBarVisiblePos = bottom->position();
        bottomBarOutPos = bottomBarVisiblePos - Vector3(0, 0.6f, 0);
    }
}

// Toggles only the renderers, so the bars' objects stay active; a missing bar or renderer is
// skipped.
void BlackBars::SetVisible(bool visible) {
    for (Transform* bar : {topBar.get(), bottomBar.get()})
        if (Renderer* r = bar ? bar->gameObject()->GetComponent<Renderer>() : nullptr) r->SetEnabled(visible);
}

void BlackBars::Place(const Vector3& top, const Vector3& bottom) {
    if (Transform* t = topBar.get()) t->SetPosition(top);
    if (Transform* b = bottomBar.get()) b->SetPosition(bottom);
}

void BlackBars::ShowImmediately() {
    SetVisible(true);
    Place(topBarVisiblePos, bottomBarVisiblePos);
}

void BlackBars::Show(float length) { StartRoutine("SlideHelper", SlideHelper(true, length)); }

void BlackBars::Hide(float length) { StartRoutine("SlideHelper", SlideHelper(false, length)); }

Routine BlackBars::SlideHelper(bool in, float length) {
    // Both ends come from the stored positions, not from where the bars are now, so a slide always
    // begins at its full distance.
    const Vector3 topFrom = in ? topBarOutPos : topBarVisiblePos, topTo = in ? topBarVisiblePos : topBarOutPos;
    const Vector3 bottomFrom = in ? bottomBarOutPos : bottomBarVisiblePos;
    const Vector3 bottomTo = in ? bottomBarVisiblePos : bottomBarOutPos;
    if (in) SetVisible(true);
    float timer = 0.0f;
    while (timer < length) {
        const float f = timer / length;
        Place(Vector3x::Berp(topFrom, topTo, f), Vector3x::Berp(bottomFrom, bottomTo, f));
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
    // The loop ends before f reaches 1, so this sets the exact end position. With a length of 0 or
    // less it is the whole move.
    Place(topTo, bottomTo);
    // Switched off only after the slide, so the bars stay visible on their way out.
    if (!in) SetVisible(false);
}

}  // namespace cs
