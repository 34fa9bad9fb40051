#pragma once
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/content/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace cs {

/// A textured quad seen by its own overlay camera that darkens the screen edges (during dunks, texture
/// 0) or frames the title menus (texture 1). Its colour is white with the opacity as alpha.
class Vignette : public SingletonScript<Vignette> {
    CS_COMPONENT(Vignette, SingletonScript<Vignette>)
public:
    static void Describe(Fields<Vignette>& f);

    /// The overlay pictures: 0 for dunks, 1 for the title menus.
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::shared_ptr<Material> vignetteMat;
    /// The camera on the parent object.
    Ref<Camera> vignetteCamera;
    /// The quad's renderer, on this object.
    Ref<Renderer> rend;

    /// Shows the overlay fully opaque with textures[tex].
    void Show(int tex);
    /// The quad's colour becomes white with this alpha.
    void SetOpacity(float opacity);
    /// Hides the quad and switches the overlay camera off.
    void Hide();
    /// Eases the opacity from startOpacity to targetOpacity in length seconds of game time.
    void Fade(float startOpacity, float targetOpacity, float length);

    void Awake() override;
    void LateUpdate() override;

private:
    /// Logs the missing parts with the given suffix; true when both are there.
    bool HasParts(const char* suffix) const;
    /// Spans the unit quad across the overlay camera's width (the window may change shape).
    void Fit();
    Routine FadeHelper(float startOpacity, float targetOpacity, float length);
};

}  // namespace cs
