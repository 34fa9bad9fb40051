#pragma once
#include "platform/render/RenderBackend.h"

namespace cs {

/// Draws nothing; the scene's objects and properties are kept by the components themselves.
class NullRenderer : public RenderBackend {
public:
    bool isNull() const override { return true; }
    int drawableWidth() const override;
    int drawableHeight() const override;
    void DrawView(const ViewState&, RenderTexture*, const DrawItem*, size_t count) override { drawn += count; }
    void Blit(Texture* source, RenderTexture* dest, const Material& material, int pass, const Rect&) override {
        lastBlit = {source, dest, &material, pass};
    }
    bool ReadPixels(RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override { return false; }
    /// Items submitted since start (tests read it).
    size_t drawn = 0;
    /// What the last blit drew with (tests read it).
    struct BlitRecord {
        Texture* source = nullptr;
        RenderTexture* dest = nullptr;
        const Material* material = nullptr;
        int pass = 0;
    } lastBlit;
};

}  // namespace cs
