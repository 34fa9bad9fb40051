/*
 * On start, walks a transform tree depth first and gives the materials of its renderers one render
 * queue, then destroys the component, so children or materials added later keep their own queue.
 */
#include "presentation/CustomRenderQueue.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(CustomRenderQueue)

namespace {
void SetQueue(Transform* t, int queue) {
    for (Renderer* r : t->gameObject()->GetComponents<Renderer>())
        for (const auto& m : r->materials())
            if (m) m->SetRenderQueue(queue);
    for (Transform* child : t->children()) SetQueue(child, queue);
}
}  // namespace

void CustomRenderQueue::Describe(Fields<CustomRenderQueue>& f) { f.Add("queue", &CustomRenderQueue::queue); }

void CustomRenderQueue::Start() {
    SetQueue(transform(), queue);
    Destroy(this);
}

}  // namespace cs
