#pragma once
// A real GL window for the pixel tests (under Xvfb, see the run-under-xvfb.sh wrappers), and
// pictures of the frames it draws.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/GlRenderer.h"
#include "support/TestPaths.h"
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

/// Where the gallery of every screen goes: CS_GALLERY_DIR (or CS_PICTURES_DIR), else the build's
/// own gallery folder.
inline std::filesystem::path GalleryDir() {
    const char* chosen = std::getenv("CS_GALLERY_DIR");
    if (!chosen || !*chosen) chosen = std::getenv("CS_PICTURES_DIR");
    std::filesystem::path dir = chosen && *chosen ? chosen : std::filesystem::path(GalleryDefaultDir());
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

/// The largest rectangle of pixels of exactly that colour, in pixels.
inline int LargestFlatRectangle(const Texture2D& img, Color32 colour) {
    const int w = img.width(), h = img.height();
    std::vector<int> run(static_cast<size_t>(w), 0), stack;
    int best = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 p = img.GetPixel32(x, y);
            run[static_cast<size_t>(x)] = p.r == colour.r && p.g == colour.g && p.b == colour.b ? run[static_cast<size_t>(x)] + 1 : 0;
        }
        // Largest rectangle under the histogram of this row's runs.
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? run[static_cast<size_t>(x)] : 0;
            while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
                const int top = run[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? -1 : stack.back();
                best = std::max(best, top * (x - left - 1));
            }
            stack.push_back(x);
        }
    }
    return best;
}

/// A flat pure-white or pure-black block larger than this (about 32 x 32 pixels) is a placeholder
/// where a picture, a tint or a transparent material belongs; the dunk's flames and the text stay below.
constexpr int kLargestFlatBlock = 1000;

/// Pictures of the next frame at 1280x720 and at 800x600 for the gallery ("name-1280x720.png", ...),
/// and at 1280x1024 as well when asked, the window going back to 1280x720 after; each picture must
/// hold no flat placeholder block. check, when given, runs in the world at each size before its
/// picture, with the picture's file name; look runs in the world on each picture taken. False when a
/// picture was not written.
inline bool GalleryPictures(TestWorld& world, const std::string& name, bool fiveByFour = false,
                            const std::function<void(const std::string&)>& check = {},
                            const std::function<void(const std::string&, const Texture2D&)>& look = {}) {
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes{{1280, 720}, {800, 600}};
    if (fiveByFour) sizes.push_back({1280, 1024});
    bool written = true;
    for (const Size size : sizes) {
        world.In([&] {
            if (auto* gl = dynamic_cast<GlRenderer*>(&RenderModule::Get().backend())) {
                SDL_SetWindowSize(gl->window(), size.w, size.h);
                gl->UpdateSize();
            }
            RenderModule::Get().watched = true;
        });
        world.Step(3);  // the anchored interface follows the new size
        const std::string file = name + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
        if (check) world.In([&] { check(file); });
        auto img = TakePicture(world, (GalleryDir() / file).string());
        world.In([] { RenderModule::Get().watched = false; });
        if (!img) {
            written = false;
            continue;
        }
        EXPECT_EQ(img->width(), size.w) << file;
        if (look) world.In([&] { look(file, *img); });
        for (const Color32 flat : {Color32{255, 255, 255, 255}, Color32{0, 0, 0, 255}})
            EXPECT_LE(LargestFlatRectangle(*img, flat), kLargestFlatBlock)
                << file << ": a flat " << (flat.r ? "white" : "black") << " block";
    }
    world.In([] {
        if (auto* gl = dynamic_cast<GlRenderer*>(&RenderModule::Get().backend())) {
            SDL_SetWindowSize(gl->window(), 1280, 720);
            gl->UpdateSize();
        }
    });
    world.Step();
    return written;
}

}  // namespace cs::test
