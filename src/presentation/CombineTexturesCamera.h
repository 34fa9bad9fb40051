#pragma once
#include <memory>
#include <vector>

#include "foundation/Pair.h"
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace cs {

class Player;

/// Lays textures over each other with its own camera and reads the result back into one texture.
class CombineTexturesCamera : public Behaviour {
    CS_COMPONENT(CombineTexturesCamera, Behaviour)
public:
    static void Describe(Fields<CombineTexturesCamera>& f);
    /// What the "CombinedTexture" message carries: the player it was made for and the picture.
    using Result = Pair<Ref<Player>, std::shared_ptr<Texture2D>>;

    /// The textures the next render lays, bottom first.
    std::vector<std::shared_ptr<Texture>> texturesToCombine;
    /// "Unlit/Transparent": each texture blends over the ones before it.
    std::shared_ptr<Material> material;
    std::shared_ptr<RenderTexture> renderTexture;
    /// Size of the result; always 512 once the object is created.
    int texSize = 512;
    /// A composition is under way.
    bool processing = false;

    /// Composes textures (bottom first) and sends "CombinedTexture" with a Result to callbackObj. A
    /// request made while a composition runs waits frame by frame until it has finished.
    void CombineTextures(std::vector<std::shared_ptr<Texture>> textures, GameObject* callbackObj, Ref<Player> player);

    void Awake() override;
    void OnPostRender() override;

private:
    Routine CombineHelper(std::vector<std::shared_ptr<Texture>> textures, Ref<GameObject> callbackObj,
                          Ref<Player> player);
    Ref<Camera> camera_;
};

}  // namespace cs
