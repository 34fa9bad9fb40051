#pragma once
// PNG screenshots compressed and written on a worker thread, so the frame that takes one (the
// title's first frame, say) is not held up by the encoder. One write at a time; how it ended is
// reported on the main thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace cs {

class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Starts writing rgba (w x h, row 0 at the bottom) to path; the previous write ends first.
    void Write(std::string path, int w, int h, std::vector<uint8_t> rgba);
    /// Reports a write that has ended (a log line when it failed); never waits.
    void Poll();
    /// Waits for the write and reports it; false when it could not be written.
    bool Finish();

private:
    void Report();
    std::thread thread_;
    std::atomic<bool> done_{true};
    bool ok_ = true;
    bool reported_ = true;
    std::string path_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace cs
