/*
 * Keeps images as CPU pixels that may be made on first read, and manages off-screen targets with a
 * per-world pool of temporary ones. LoadImage decodes at once when a backend draws; otherwise it
 * stores the file's bytes as a pixel source, which Decode runs through MakePixels. Code that edits
 * pixels_ directly must call Decode first, or a pending source would later overwrite the edit.
 * SetPixel, SetPixels32 and ReadPixels leave version_ alone, so their changes are not marked for
 * upload until Apply is called.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderBackend.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace cs {

Texture::~Texture() {
    if (gpu.owner && GpuRelease::texture) GpuRelease::texture(gpu);
}

Texture2D::Texture2D(int w, int h) { Resize(w, h); }

void Texture2D::Resize(int w, int h) {
    // A pending source is dropped, as its pixels were meant for the old size and would replace the
    // new white image.
    fill_ = nullptr;
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 255, 255, 255});
    ++version_;
}

namespace {
/// The whole file, or empty when it cannot be read or is beyond what stb takes from memory.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) return {};
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return {};
    return bytes;
}

/// Whether a PNG's chunks run whole from the signature to IEND with image data among them: a file
/// cut short fails here without decoding. Damage inside the compressed data shows only when decoded.
bool PngChunksWhole(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    bool data = false;
    // A chunk is at least 12 bytes: length, type and checksum, 4 each. The length test below keeps
    // at from passing size, so the unsigned subtraction cannot wrap.
    for (size_t at = 8; size - at >= 12;) {
        const size_t length = (size_t{p[at]} << 24) | (size_t{p[at + 1]} << 16) | (size_t{p[at + 2]} << 8) | p[at + 3];
        if (length > size - at - 12) return false;
        const std::string_view type(bytes.data() + at + 4, 4);
        if (type == "IEND") return data;
        data = data || type == "IDAT";
        at += 12 + length;
    }
    return false;
}

/// Decoded RGBA rows, top row first, or null with stb's reason.
unsigned char* DecodeBytes(const std::string& bytes, int& w, int& h) {
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds. The caller frees the result with
    // stbi_image_free.
    return stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                                 &n, 4);
}

/// Files store the top row first; the texture keeps row 0 at the bottom.
void CopyRows(const unsigned char* data, int w, int h, std::vector<Color32>& pixels) {
    // In an image 3 rows high, y = 0 takes file row 2 and y = 2 takes file row 0. pixels must
    // already hold w * h entries.
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::LoadImage(const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The header alone tells the size: a small file may claim a huge picture.
    if (stbi_info(path.c_str(), &w, &h, &n) && (w > kMaxSize || h > kMaxSize)) {
        error = path + ": the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                std::to_string(kMaxSize) + " on a side)";
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Nothing draws (a headless run): the pixels wait until something reads them.
    const RenderBackend* backend = WorldContext::CurrentOrNull() ? RenderBackend::current.value() : nullptr;
    // Bytes that fail the quick checks are not reported here; control falls through to stbi_load,
    // which either loads the image or gives the reason.
    if (!backend || backend->isNull()) {
        std::string bytes = ReadBytes(path);
        const auto* begin = reinterpret_cast<const stbi_uc*>(bytes.data());
        if (PngChunksWhole(bytes) && stbi_info_from_memory(begin, static_cast<int>(bytes.size()), &w, &h, &n) &&
            w > 0 && h > 0) {
            auto t = std::make_shared<Texture2D>();
            t->name = name;
            // The source owns the bytes and a copy of the name and holds no pointer to the
            // texture, so it still works after the file is gone.
            t->SetPixelSource(w, h, [bytes = std::move(bytes), name](std::vector<Color32>& pixels) {
                int dw = 0, dh = 0;
                unsigned char* data = DecodeBytes(bytes, dw, dh);
                // A damaged file keeps the white image of its size.
                if (data && static_cast<size_t>(dw) * static_cast<size_t>(dh) == pixels.size())
                    CopyRows(data, dw, dh, pixels);
                else
                    Log::Error(name + ": cannot read the image (" +
                               (data ? "its size changed" : stbi_failure_reason()) + ")");
                stbi_image_free(data);
            });
            return t;
        }
    }
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path + ": cannot read the image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    CopyRows(data, w, h, t->pixels_);
    stbi_image_free(data);
    t->name = name;
    return t;
}

void Texture2D::SetPixelSource(int w, int h, std::function<void(std::vector<Color32>&)> fill) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    pixels_.clear();
    fill_ = std::move(fill);
    ++version_;
}

void Texture2D::MakePixels() const {
    // The source is moved out and cleared before it runs, so it runs once and a read of this
    // texture from inside it does not start it again.
    auto fill = std::move(fill_);
    fill_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 255, 255, 255});
    fill(pixels_);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    Decode();
    if (width_ == 0 || height_ == 0) return {};
    // Coordinates outside are pulled to the edge: in an image 4 wide, x = -1 reads column 0 and x
    // = 9 reads column 3. SetPixel ignores such points instead.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y * width_ + x)];
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Decode();
    pixels_[static_cast<size_t>(y * width_ + x)] = Color32::From(c);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    Decode();
    size_t n = std::min(pixels.size(), pixels_.size());
    std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(n), pixels_.begin());
}

void Texture2D::ReadPixels(const Rect& source, int x, int y) {
    RenderBackend* b = RenderBackend::current;
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    if (!b || w <= 0 || h <= 0) return;
    static thread_local std::vector<uint8_t> rgba;
    if (!b->ReadPixels(RenderTexture::active, static_cast<int>(source.x), static_cast<int>(source.y), w, h, rgba))
        return;
    Decode();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = &rgba[static_cast<size_t>((row * w + col) * 4)];
            // The part outside the image is cut off: with x = -2 the first two columns are skipped
            // and the third lands in column 0.
            int tx = x + col, ty = y + row;
            if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_)
                pixels_[static_cast<size_t>(ty * width_ + tx)] = {p[0], p[1], p[2], p[3]};
        }
}

// ---------------------------------------------------------------- render textures

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat f) : depth(depthBits), format(f) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    // A power of two has a single bit set: 8 & 7 is 0, while 12 & 11 is 8. Sizes are at least 1
    // here, so 0 cannot pass for one.
    auto pow2 = [](int v) { return (v & (v - 1)) == 0; };
    isPowerOfTwo = pow2(width_) && pow2(height_);
}

// The active target is cleared if it is this one, so later reads and draws do not follow a
// dangling pointer. The base destructor then frees the backend resources.
RenderTexture::~RenderTexture() {
    // Textures held by shared assets may outlive every world.
    if (WorldContext* w = WorldContext::CurrentOrNull())
        if (PerWorld* p = w->Find<PerWorld>(); p && p->active == this) p->active = nullptr;
}

void RenderTexture::Release() {
    if (gpu.owner && GpuRelease::texture) GpuRelease::texture(gpu);
    // Emptying the handle keeps the destructor from freeing the same resources twice.
    gpu = {};
    created_ = false;
}

namespace {
struct PoolEntry {
    // Callers hold the bare pointer, so the target lives on the heap, where it stays put when the
    // entry list grows.
    std::unique_ptr<RenderTexture> rt;
    bool inUse = false;
};
/// The current world's pool of temporary targets (freed with the world).
struct TemporaryPool {
    std::vector<PoolEntry> entries;
};
std::vector<PoolEntry>& Pool() { return WorldContext::Current().Get<TemporaryPool>().entries; }
}  // namespace

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits) {
    for (auto& e : Pool())
        if (!e.inUse && e.rt->width() == w && e.rt->height() == h && e.rt->depth == depthBits) {
            // Width, height and depth must match exactly. A reused target keeps its last picture
            // and settings, since nothing is reset here.
            e.inUse = true;
            return e.rt.get();
        }
    auto& e = Pool().emplace_back();
    e.rt = std::make_unique<RenderTexture>(w, h, depthBits);
    e.rt->name = "TempBuffer";
    e.inUse = true;
    return e.rt.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    // The target goes back for reuse without being freed; a pointer not from this world's pool
    // changes nothing.
    for (auto& e : Pool())
        if (e.rt.get() == rt) e.inUse = false;
}

void RenderTexture::ClearTemporaryPool() {
    auto& pool = Pool();
    // Targets still in use stay, as their callers hold pointers to them.
    std::erase_if(pool, [](const PoolEntry& e) { return !e.inUse; });
}

RenderBackend::~RenderBackend() = default;

}  // namespace cs
