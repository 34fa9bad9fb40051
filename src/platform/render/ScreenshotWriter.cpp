/*
 * Encodes a frame's pixels as a PNG on a worker thread and reports the outcome from the calling
 * thread. Write ends the previous job and fills the members before the thread starts. From then
 * until Report joins it, the pixels and ok_ belong to the worker, so only done_ has to be atomic.
 */
#include "platform/render/ScreenshotWriter.h"

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace cs {

// Destroying a joinable std::thread ends the program, so the worker is joined first.
ScreenshotWriter::~ScreenshotWriter() { Finish(); }

void ScreenshotWriter::Write(std::string path, int w, int h, std::vector<uint8_t> rgba) {
    Finish();
    path_ = std::move(path);
    pixels_ = std::move(rgba);
    width_ = w;
    height_ = h;
    reported_ = false;
    done_ = false;
    thread_ = std::thread([this] {
        // PNG rows run top to bottom; the read-back starts at the bottom row.
        const size_t stride = static_cast<size_t>(width_) * 4;
        // Starts at the last row and steps backwards: for 2 x 3 pixels the rows begin at bytes 16,
        // 8 and 0.
        ok_ = width_ > 0 && height_ > 0 && pixels_.size() >= stride * static_cast<size_t>(height_) &&
              stbi_write_png(path_.c_str(), width_, height_, 4, pixels_.data() + stride * static_cast<size_t>(height_ - 1),
                             -static_cast<int>(stride)) != 0;
        done_ = true;
    });
}

void ScreenshotWriter::Poll() {
    if (done_ && !reported_) Report();
}

bool ScreenshotWriter::Finish() {
    if (!reported_) Report();
    return ok_;
}

void ScreenshotWriter::Report() {
    if (thread_.joinable()) thread_.join();
    reported_ = true;
    std::vector<uint8_t>().swap(pixels_);  // a large capture's memory goes back at once
    if (!ok_) Log::Warning("Screenshot not written: cannot write " + path_);
}

}  // namespace cs
