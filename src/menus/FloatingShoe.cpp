/*
 * Dresses the pair of shoes in a texture and turns it while the tile is selected. Selecting and
 * deselecting both put the pair back to its unrotated pose, and a tile without shoes ignores all
 * of this.
 */
#include "menus/FloatingShoe.h"

#include "platform/content/Register.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "ui/Spinner.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingShoe)

void FloatingShoe::Describe(Fields<FloatingShoe>& f) {
    f.Add("shoeNum", &FloatingShoe::shoeNum)
        .Add("lockTransform", &FloatingShoe::lockTransform)
        .Add("shoesTransform", &FloatingShoe::shoesTransform);
}

void FloatingShoe::SetShoeTexture(const std::shared_ptr<Texture>& texture) {
    if (!shoesTransform) return;
    for (Renderer* r : shoesTransform->gameObject()->GetComponentsInChildren<Renderer>(true))
        if (Material* m = r->material()) m->SetMainTexture(texture);
}

void FloatingShoe::Unlock() {
    if (Renderer* lock = lockTransform ? lockTransform->gameObject()->GetComponent<Renderer>() : nullptr)
        lock->SetEnabled(false);
}

void FloatingShoe::EnableSpinning() {
    if (!shoesTransform) return;
    // Starting from the same pose makes each selection turn the pair from the same angle.
    shoesTransform->SetLocalRotation(Quaternion::identity());
    GameObject* shoes = shoesTransform->gameObject();
    Spinner* spinner = shoes->GetComponent<Spinner>();
    // An existing spinner is reused, so selecting a tile twice does not add a second one.
    if (!spinner) spinner = shoes->AddComponent<Spinner>();
    spinner->speed = 60.0f;
}

void FloatingShoe::DisableSpinning() {
    if (!shoesTransform) return;
    // The spinner goes first, at once, so it cannot turn the pair again after the reset below.
    if (Spinner* spinner = shoesTransform->gameObject()->GetComponent<Spinner>()) DestroyImmediate(spinner);
    shoesTransform->SetLocalRotation(Quaternion::identity());
}

}  // namespace cs
