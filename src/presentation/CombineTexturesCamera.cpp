/*
 * Draws a list of textures over each other into a render texture, copies the pixels into a new
 * Texture2D and sends that to the requesting object. CombineTextures starts one CombineHelper per
 * request, and processing lets them through one at a time. The helper fills texturesToCombine
 * before Render, since OnPostRender draws from that list, and the camera is enabled only for the
 * composition.
 */
#include "presentation/CombineTexturesCamera.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Shader.h"

namespace cs {

CS_REGISTER_COMPONENT(CombineTexturesCamera)

void CombineTexturesCamera::Describe(Fields<CombineTexturesCamera>& f) {
    f.Add("texSize", &CombineTexturesCamera::texSize);
}

void CombineTexturesCamera::Awake() {
    texSize = 512;
    material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
    renderTexture = std::make_shared<RenderTexture>(texSize, texSize, 24, RenderTextureFormat::ARGB32);
    camera_ = GetComponent<Camera>();
    if (Camera* cam = camera_.get())
        cam->SetEnabled(false);
    else
        Log::Error("CombineTexturesCamera: there is no camera on " + gameObject()->name());
}

void CombineTexturesCamera::CombineTextures(std::vector<std::shared_ptr<Texture>> textures, GameObject* callbackObj,
                                            Ref<Player> player) {
    Camera* cam = camera_.get();
    if (!cam) return;
    // The render texture is created on the first request, not in Awake, and becomes the camera's
    // target at the same time.
    if (!renderTexture->IsCreated()) {
        renderTexture->Create();
        cam->targetTexture = renderTexture;
    }
    StartRoutine("CombineHelper", CombineHelper(std::move(textures), callbackObj, player));
}

Routine CombineTexturesCamera::CombineHelper(std::vector<std::shared_ptr<Texture>> textures,
                                             Ref<GameObject> callbackObj, Ref<Player> player) {
    while (processing) co_await NextFrame{};
    Camera* cam = camera_.get();
    if (!cam) co_return;
    auto texture = std::make_shared<Texture2D>(texSize, texSize);
    // No wait lies between seeing the flag clear and setting it, so two waiting requests cannot
    // both pass. The camera check comes earlier, so its early return cannot leave the flag set.
    processing = true;
    cam->SetEnabled(true);
    texturesToCombine = std::move(textures);
    cam->Render();

    RenderTexture* previous = RenderTexture::active;
    // ReadPixels copies from the active render texture, so ours is made active for the read and
    // the previous one put back.
    RenderTexture::active = renderTexture.get();
    texture->ReadPixels(Rect(0, 0, static_cast<float>(texSize), static_cast<float>(texSize)), 0, 0);
    RenderTexture::active = previous;
    texture->Apply();

    const Result result(player, texture);
    // Sent while processing is still set, so a request made by the receiver waits for a later
    // frame.
    if (GameObject* target = callbackObj.get()) ::cs::SendMessage(target, "CombinedTexture", MessageArg::Value(result));
    cam->SetEnabled(false);
    texturesToCombine.clear();
    processing = false;
}

void CombineTexturesCamera::OnPostRender() {
    // Clearing to transparent removes the previous composition and leaves uncovered areas
    // see-through.
    Graphics::ClearRenderTarget(true, true, Color::clear());
    for (const auto& texture : texturesToCombine)
        if (texture) Graphics::DrawTexture(texture.get(), *material, 0);
}

}  // namespace cs
