#pragma once
// A real GL window for the pixel tests (under Xvfb, see the run-under-xvfb.sh wrappers), and
// pictures of the frames it draws.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Makes a GL window of that size the world's render backend. False with the reason when none
/// opens (callers skip where there is no display at all).
inline bool OpenGlWindow(TestWorld& world, int width, int height, std::string& error) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    auto gl = world.In([&] { return GlRenderer::Create(o, error); });
    if (!gl) return false;
    world.In([&] { RenderModule::Get().SetBackend(std::move(gl)); });
    return true;
}

/// Draws the world's next frame into a PNG at path and reads it back: null when none was written.
inline std::shared_ptr<Texture2D> TakePicture(TestWorld& world, const std::string& path) {
    std::remove(path.c_str());
    world.In([&] { RenderModule::Get().RequestScreenshot(path); });
    world.Step();
    if (!world.In([] { return RenderModule::Get().FinishScreenshots(); })) return nullptr;
    std::string error;
    return Texture2D::LoadImage(path, error);
}

}  // namespace cs::test
