/*
 * Runs the frame: components register themselves here, Animate steps the particle systems, and
 * Render takes the cameras in depth order through culling, collecting draw items, drawing and
 * image effects. The drawing itself goes through a RenderBackend, also published as
 * RenderBackend::current for the Graphics functions. Component callbacks run between the steps and
 * may change the scene, so later steps check again what earlier ones found. A requested screenshot
 * is read back at the end of the next Render, from a larger off-screen target if one was asked
 * for, and handed to writer_.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace cs {

// Reporting Screen's own size means that Render, which copies the drawable size into Screen,
// leaves it unchanged.
int NullRenderer::drawableWidth() const { return Screen::width; }
int NullRenderer::drawableHeight() const { return Screen::height; }

RenderModule::RenderModule() : RenderModule(std::make_unique<NullRenderer>()) {}

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) {
    SetBackend(std::move(backend));
    renderers_.reserve(256);
    // Room for the particle systems a court wakes in play (every ball a rack fills has its own).
    particles_.reserve(128);
    // Room for the overlay cameras a court switches on in play (the dunk's vignette).
    cameras_.reserve(16);
    sortedCameras_.reserve(16);
    // The quality levels are the content folder's; a malformed file stops the run.
    std::string error;
    if (Engine::HasCurrent() && !QualitySettings::LoadFromContent(ContentLibrary::Get().root(), error))
        Engine::Current().SetFatalError(error);
}

RenderModule::~RenderModule() {
    // Cleared only if it is still this module's backend, so one published by another module stays.
    if (RenderBackend::current == backend_.get()) RenderBackend::current = nullptr;
    // This body runs before the members are destroyed, so the pooled textures go while backend_
    // still exists.
    RenderTexture::ClearTemporaryPool();
    Camera::current = nullptr;
}

RenderModule& RenderModule::Get() { return Engine::Current().GetModule<RenderModule>(); }

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Cleared before the assignment destroys the old backend, so current does not point at a dead
    // object.
    if (RenderBackend::current == backend_.get()) RenderBackend::current = nullptr;
    backend_ = std::move(backend);
    RenderBackend::current = backend_.get();
}

// ---------------------------------------------------------------- registries

namespace {
// registryIndex is the item's place in its list, negative while unregistered. It makes removal
// constant time, but an item can be in only one such list at a time. Adding twice does nothing.
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    if (item->registryIndex >= 0) return;
    item->registryIndex = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    int i = item->registryIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
    // The last item fills the gap, so removing A from A, B, C leaves C, B. These lists therefore
    // keep no order, and users that need one must sort.
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->registryIndex = i;
    list.pop_back();
    // Must come last: when item is itself the last entry, the line that renumbers the moved item
    // has just written its old index back.
    item->registryIndex = -1;
}
// Searches the whole list but keeps registration order, which FillView uses to choose the
// directional light.
template <class T>
void AddPlain(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemovePlain(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}
}  // namespace

void RenderModule::AddRenderer(Renderer* r) { AddTo(renderers_, r); }
void RenderModule::RemoveRenderer(Renderer* r) { RemoveFrom(renderers_, r); }
void RenderModule::AddCamera(Camera* c) { AddTo(cameras_, c); }
void RenderModule::RemoveCamera(Camera* c) { RemoveFrom(cameras_, c); }
void RenderModule::AddLight(Light* l) { AddPlain(lights_, l); }
void RenderModule::RemoveLight(Light* l) { RemovePlain(lights_, l); }
void RenderModule::AddParticleSystem(ParticleSystem* p) { AddPlain(particles_, p); }
void RenderModule::RemoveParticleSystem(ParticleSystem* p) { RemovePlain(particles_, p); }

// With several tagged cameras the lowest instance ID wins, so the answer does not depend on the
// order of cameras_, which removals shuffle. Null when none is tagged.
Camera* RenderModule::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera") && (!best || c->GetInstanceID() < best->GetInstanceID())) best = c;
    return best;
}

// ---------------------------------------------------------------- frame

void RenderModule::Animate(float dt) {
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);
}

void RenderModule::Render() {
    writer_.Poll();
    // Comes before the size is read, so this frame already sees a change of screen settings.
    backend_->ApplyScreenSettings();
    Screen::width = backend_->drawableWidth();
    Screen::height = backend_->drawableHeight();
    // With nobody watching and no screenshot waiting, the frame is skipped whole: no camera
    // callbacks, no Present, and framesRendered stays as it is.
    if (!watched && screenshotPath_.empty()) {
        lastDrawCount = lastTriangleCount = 0;
        return;
    }
    const bool capture = !screenshotPath_.empty();
    // Has to come before any camera renders, because it replaces the Screen size and the target
    // they use.
    if (capture && superSize_ > 1) BeginLargeCapture();
    // Collect sets the flag again, so after the loop a renderer counts as visible if at least one
    // camera collected it.
    for (Renderer* r : renderers_) r->SetVisible(false);
    // Insertion sort by depth: stable, and unlike std::stable_sort it never allocates.
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    // Works on a copy, so callbacks that add or remove cameras do not disturb the loop below.
    // Depths 0, 5, 0 become 0, 0, 5 with the two equal ones in their old order.
    for (size_t i = 1; i < sortedCameras_.size(); ++i)
        for (size_t k = i; k > 0 && sortedCameras_[k]->depth < sortedCameras_[k - 1]->depth; --k)
            std::swap(sortedCameras_[k], sortedCameras_[k - 1]);
    frameDraws_ = frameTriangles_ = 0;
    for (Camera* c : sortedCameras_) {
        if (!c->isActiveAndEnabled()) continue;  // switched off by an earlier camera's callbacks
        RenderCamera(*c);
    }
    lastDrawCount = frameDraws_;
    lastTriangleCount = frameTriangles_;
    ++framesRendered;
    int w = 0, h = 0;
    // Read before Present, since a back buffer need not keep its pixels once it has been shown.
    lastScreenshotRead_ = !capture || ReadCapture(capture_, w, h);
    backend_->Present();
    // The frame is out; compressing it is the writer's business.
    if (capture && lastScreenshotRead_) writer_.Write(std::move(screenshotPath_), w, h, std::move(capture_));
    // Cleared even when the read failed, so a request is tried on one frame only.
    screenshotPath_.clear();
}

void RenderModule::Shutdown() {
    writer_.Finish();
    RenderTexture::ClearTemporaryPool();
}

void RenderModule::RequestScreenshot(std::string path, int superSize) {
    // There is one slot: a second request before the next frame replaces the first.
    screenshotPath_ = std::move(path);
    superSize_ = std::max(1, superSize);
}

// Finish stands on the left so that it runs even when the last read failed.
bool RenderModule::FinishScreenshots() { return writer_.Finish() && lastScreenshotRead_; }

void RenderModule::BeginLargeCapture() {
    const int w = Screen::width, h = Screen::height, limit = backend_->maxTargetSize();
    // Lowers the factor until both sides fit: 1920 x 1080 at 10 times with a limit of 16384 ends
    // at 8, as 9 would be 17280 wide. The products are 64-bit so that a huge factor cannot
    // overflow.
    int k = superSize_;
    while (k > 1 && (static_cast<int64_t>(w) * k > limit || static_cast<int64_t>(h) * k > limit)) --k;
    if (k < superSize_)
        Log::Warning("Screenshot at " + std::to_string(k) + " times the screen: targets are at most " +
                     std::to_string(limit) + " pixels wide");
    // At a factor of 1 no target is made, and ReadCapture reads the screen itself.
    if (k <= 1 || w <= 0 || h <= 0) return;
    screenTarget_ = std::make_shared<RenderTexture>(w * k, h * k, 24);
    // ReadCapture puts these back. Until then, code that reads Screen during the frame sees the
    // enlarged size.
    savedScreenWidth_ = w;
    savedScreenHeight_ = h;
    savedSafeArea_ = Screen::safeArea;
    Screen::width = w * k;
    Screen::height = h * k;
}

bool RenderModule::ReadCapture(std::vector<uint8_t>& rgba, int& w, int& h) {
    RenderTexture* large = screenTarget_.get();
    w = large ? large->width() : backend_->drawableWidth();
    h = large ? large->height() : backend_->drawableHeight();
    const bool read = backend_->ReadPixels(large, 0, 0, w, h, rgba);
    if (large) {
        Screen::width = savedScreenWidth_;
        Screen::height = savedScreenHeight_;
        Screen::safeArea = savedSafeArea_;
        // Moving the target out empties screenTarget_, so the Blit below takes null as the real
        // screen and not as the capture target. The local keeps the texture alive until that is
        // done.
        std::shared_ptr<RenderTexture> picture = std::move(screenTarget_);
        Graphics::Blit(picture.get(), nullptr);  // the frame still reaches the screen
    }
    if (!read) Log::Warning("Screenshot not written: nothing was drawn");
    return read;
}

void RenderModule::FillView(Camera& c, ViewState& v) const {
    v.view = c.worldToCameraMatrix();
    v.projection = c.projectionMatrix();
    v.viewport = c.pixelRect();
    // Skybox and SolidColor both clear to backgroundColor. Other modes keep the colours, so a
    // later camera can draw over an earlier one.
    v.clearColor = c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor;
    v.clearDepth = c.clearFlags != CameraClearFlags::Nothing;
    v.background = c.backgroundColor;
    v.invertCulling = GL::invertCulling;
    const RenderSettings::PerWorld& rs = Engine::Current().context().Get<RenderSettings::PerWorld>();
    v.ambient = rs.ambientLight;
    v.fog = rs.fog;
    v.fogColor = rs.fogColor;
    v.fogStart = rs.fogStartDistance;
    v.fogEnd = rs.fogEndDistance;
    v.fogMode = static_cast<int>(rs.fogMode);
    v.fogDensity = rs.fogDensity;
    v.lightOn = false;
    // The first active directional light in registration order is used and later ones are ignored.
    // Its direction is negated because toLight points back towards the source.
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) {
            v.lightOn = true;
            v.toLight = -l->transform()->forward();
            v.lightColor = l->color * l->intensity;
            break;
        }
    FillPointLights(c, v);
    const auto& levels = QualitySettings::levels();
    v.vertexLighting = levels[static_cast<size_t>(QualitySettings::GetQualityLevel())].vertexLighting;
}

void RenderModule::FillPointLights(const Camera& c, ViewState& v) const {
    // The budget's worth of point lights nearest the camera (insertion into a fixed list).
    const int asked = QualitySettings::pixelLightCount;
    // The clamp keeps a negative or oversized setting within the fixed arrays.
    const int budget = std::clamp(asked, 0, ViewState::kMaxPointLights);
    const Vector3 eye = c.cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero());
    const Light* chosen[ViewState::kMaxPointLights];
    float distance[ViewState::kMaxPointLights];
    int n = 0;
    for (const Light* l : lights_) {
        // Writing the range test as a negation also rejects NaN. The zero budget must be caught
        // here, because the code below reads distance[budget - 1].
        if (l->type != LightType::Point || !l->isActiveAndEnabled() || !(l->range > 0.0f) || budget == 0) continue;
        const float d = (l->transform()->position() - eye).sqrMagnitude();
        // Takes a free slot while there is one; after that a light must beat the farthest one
        // held. With a budget of 2 and squared distances 4 and 9, a light at 1 drops the 9, shifts
        // the 4 up and leaves 1, 4.
        int k = n < budget ? n++ : budget;
        if (k == budget && d >= distance[budget - 1]) continue;
        if (k == budget) k = budget - 1;
        for (; k > 0 && distance[k - 1] > d; --k) {
            chosen[k] = chosen[k - 1];
            distance[k] = distance[k - 1];
        }
        chosen[k] = l;
        distance[k] = d;
    }
    v.pointLightCount = n;
    for (int i = 0; i < n; ++i) {
        v.pointLights[i] = Vector4(chosen[i]->transform()->position(), chosen[i]->range);
        v.pointLightColors[i] = chosen[i]->color * chosen[i]->intensity;
    }
}

namespace {
/// False when the box lies wholly outside one side of the clip volume.
bool InFrustum(const Matrix4x4& viewProj, const Bounds& b) {
    Vector3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y, hi.z.
        Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector4 c = viewProj * Vector4(p, 1);
        // Comparing with w instead of dividing by it keeps the test valid for corners behind the
        // eye, where w is negative.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // All eight corners must be beyond the same plane. A large box around the camera has corners
    // beyond different planes and is kept; a few boxes that are really out of view are kept too,
    // which costs a draw but loses nothing.
    for (int k : outside)
        if (k == 8) return false;
    return true;
}

/// Calls f on every live component of go (components added by f are not visited).
template <class F>
void ForComponents(GameObject* go, F&& f) {
    const auto& list = go->components();
    size_t n = list.size();
    // The size is read again on each turn because f may remove components.
    for (size_t i = 0; i < n && i < list.size(); ++i)
        if (list[i]->isActiveAndEnabled()) f(list[i]);
}

/// The shared round primitive with the camera's fewer segments, where the camera asks for them. A
/// mesh of its own stays as it is: it may have been changed since it was built.
const Mesh* AtCameraDetail(const Camera& c, const Mesh* m) {
    const int most = c.roundSegmentsAtMost;
    if (most <= 0 || !m || !m->primitiveType() || m->primitiveSegments() <= most) return m;
    const PrimitiveType type = *m->primitiveType();
    // A different pointer means m is not the shared mesh. The raw pointers returned here rely on
    // Mesh::Primitive keeping its shared meshes alive.
    if (Mesh::Primitive(type, m->primitiveSegments()).get() != m) return m;
    return Mesh::Primitive(type, most).get();
}
}  // namespace

void RenderModule::Cull(Camera& c, Pass& pass) {
    const Matrix4x4 viewProj = c.cullingMatrix();
    pass.visible.clear();
    for (Renderer* r : renderers_) {
        // Bit n of the mask stands for layer n, so a mask of 8 shows layer 3 alone.
        if (!((c.cullingMask >> r->gameObject()->layer()) & 1)) continue;
        if (!InFrustum(viewProj, r->bounds())) continue;
        pass.visible.push_back(r);
    }
}

void RenderModule::Collect(Camera& c, Pass& pass) {
    pass.items.clear();
    Vector3 eye = c.cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero());
    Vector3 forward = c.transform()->forward();
    for (Renderer* r : pass.visible) {
        // Checked again because OnWillRenderObject ran after Cull and may have switched the
        // renderer off.
        if (!r->isActiveAndEnabled()) continue;
        r->SetVisible(true);
        // Must precede DrawMesh and the bounds below: particle systems build their quads for this
        // camera here.
        r->PrepareForCamera(c);
        const Mesh* mesh = AtCameraDetail(c, r->DrawMesh());
        if (!mesh || mesh->vertexCount() == 0) continue;
        Matrix4x4 model = r->drawsInWorldSpace() ? Matrix4x4::identity() : r->transform()->localToWorldMatrix();
        // An orthographic view has no eye point: depth along its forward axis orders what overlaps.
        const Bounds box = r->bounds();
        Vector3 offset = box.center - eye;
        // The squared length is enough, since only the order matters. The orthographic value can
        // be negative for a centre behind the camera.
        float dist = c.orthographic ? Vector3::Dot(offset, forward) : offset.sqrMagnitude();
        // Distance to the centre plus half the box's diagonal: 10 away with extents 1, 2, 2 gives
        // 13.
        const float farthest = offset.magnitude() + box.extents.magnitude();
        const auto& mats = r->sharedMaterials();
        int subs = mesh->subMeshCount();
        for (int s = 0; s < subs; ++s) {
            if (mesh->GetTriangles(s).empty()) continue;
            // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials
            // take 0, 1, 1.
            const Material* m = mats.empty() ? nullptr : mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
            if (!m) continue;
            pass.items.push_back({mesh, s, m, model, m->renderQueue(), dist, farthest});
        }
    }
    std::sort(pass.items.begin(), pass.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // From queue 2500 up the farthest is drawn first so that blending layers correctly; below
        // it the nearest goes first, letting the depth test reject hidden pixels. Items that tie
        // on both keys come in no fixed order.
        return a.queue >= 2500 ? a.distance > b.distance : a.distance < b.distance;
    });
}

void RenderModule::RenderCamera(Camera& c) {
    // depth_ counts nested calls. A callback may render another camera, and a Pass for each level
    // keeps the inner call from overwriting the lists the outer one is still using.
    if (static_cast<size_t>(depth_) >= passes_.size()) {
        // Made before play, with room for what a court draws when its racks fill in play.
        auto made = std::make_unique<Pass>();
        made->visible.reserve(256);
        made->items.reserve(256);
        passes_.push_back(std::move(made));
    }
    // passes_ holds pointers, so this reference stays valid when a nested call makes the vector
    // grow.
    Pass& pass = *passes_[static_cast<size_t>(depth_)];
    ++depth_;
    Camera* previous = Camera::current;
    Camera::current = &c;

    // Runs before culling, so what these callbacks change on the camera counts for this frame.
    ForComponents(c.gameObject(), [](Component* k) { k->OnPreRender(); });
    Cull(c, pass);
    for (size_t i = 0; i < pass.visible.size(); ++i)
        ForComponents(pass.visible[i]->gameObject(), [](Component* k) { k->OnWillRenderObject(); });
    // Follows the OnWillRenderObject calls so that their changes to meshes and materials are
    // picked up.
    Collect(c, pass);
    DrawDepthNormals(c, pass);

    pass.effects.clear();
    ForComponents(c.gameObject(), [&](Component* k) {
        if (k->HasRenderImage()) pass.effects.push_back(k);
    });
    ViewState view;
    FillView(c, view);
    RenderTexture* target = c.targetTexture ? c.targetTexture.get() : screenTarget();
    RenderTexture* source = nullptr;
    // With effects, the scene goes into a temporary the size of the camera's viewport. The
    // viewport then starts at 0, 0, because its offset applies only to the final target.
    if (!pass.effects.empty()) {
        Rect r = c.pixelRect();
        source = RenderTexture::GetTemporary(std::max(1, static_cast<int>(r.width)), std::max(1, static_cast<int>(r.height)), 24);
        view.viewport = Rect(0, 0, static_cast<float>(source->width()), static_cast<float>(source->height()));
        target = source;
    }
    backend_->DrawView(view, target, pass.items.data(), pass.items.size());
    frameDraws_ += pass.items.size();
    for (const DrawItem& item : pass.items) frameTriangles_ += item.mesh->GetTriangles(item.subMesh).size() / 3;
    ForComponents(c.gameObject(), [](Component* k) { k->OnPostRender(); });
    if (source) RunEffects(c, pass, source);

    // Gives Camera::current back to the outer camera when this call was nested.
    Camera::current = previous;
    --depth_;
}

void RenderModule::DrawDepthNormals(Camera& c, Pass& pass) {
    if (!(c.depthTextureMode & DepthTextureDepthNormals)) {
        // Lets the texture go once the camera no longer asks for it.
        if (c.depthNormalsTexture()) c.SetDepthNormalsTexture(nullptr);
        return;
    }
    const Rect r = c.pixelRect();
    const int w = std::max(1, static_cast<int>(r.width)), h = std::max(1, static_cast<int>(r.height));
    std::shared_ptr<RenderTexture> texture = c.depthNormalsTexture();
    // The texture is kept from frame to frame and remade only when the viewport size changes.
    if (!texture || texture->width() != w || texture->height() != h) {
        texture = std::make_shared<RenderTexture>(w, h, 24);
        texture->name = "_CameraDepthNormalsTexture";
        texture->filterMode = FilterMode::Point;
        c.SetDepthNormalsTexture(texture);
    }
    static const int far = Shader::PropertyToID("_DepthFar");
    depthNormalsMaterial_.SetFloat(far, c.farClipPlane);
    pass.depthItems.clear();
    // Only queues below 2500 are drawn. The items are copies, so swapping their material leaves
    // the main draw's list alone.
    for (const DrawItem& item : pass.items)
        if (item.queue < 2500) {
            pass.depthItems.push_back(item);
            pass.depthItems.back().material = &depthNormalsMaterial_;
        }
    ViewState view;
    FillView(c, view);
    view.viewport = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    view.clearColor = view.clearDepth = true;
    view.background = Color(0.5f, 0.5f, 1.0f, 0.0f);  // facing the camera at the far plane
    // Fog would tint the encoded depth and normals.
    view.fog = false;
    backend_->DrawView(view, texture.get(), pass.depthItems.data(), pass.depthItems.size());
}

void RenderModule::RunEffects(Camera& c, Pass& pass, RenderTexture* source) {
    RenderTexture* final = c.targetTexture ? c.targetTexture.get() : screenTarget();
    RenderTexture* src = source;
    // Each effect reads what the one before wrote: three effects run source to a first temporary,
    // to a second, to the final target.
    for (size_t i = 0; i < pass.effects.size(); ++i) {
        bool last = i + 1 == pass.effects.size();
        RenderTexture* dst = last ? final : RenderTexture::GetTemporary(source->width(), source->height(), 0);
        RenderTexture* savedActive = RenderTexture::active;
        // Makes a ClearRenderTarget inside the effect reach dst.
        RenderTexture::active = dst;
        pass.effects[i]->OnRenderImage(src, dst);
        RenderTexture::active = savedActive;
        // An intermediate is released as soon as the next effect has read it. source is left for
        // the end, and the final target is not released because it does not come from the pool.
        if (src != source) RenderTexture::ReleaseTemporary(src);
        src = dst;
    }
    RenderTexture::ReleaseTemporary(source);
}

bool RenderModule::WriteScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadCapture(rgba, w, h)) return false;
    writer_.Write(path, w, h, std::move(rgba));
    // Waits for the writer, so the result covers the file as well as the read.
    return writer_.Finish();
}

// ---------------------------------------------------------------- Graphics

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color) {
    // The target is looked for in order: the active texture, the current camera's texture, the
    // large capture, then the screen.
    RenderTexture* target = RenderTexture::active;
    if (!target && Camera::current) target = Camera::current->targetTexture.get();
    if (!target) target = RenderModule::Get().screenTarget();
    RenderBackend* b = RenderBackend::current;
    if (!b) return;
    ViewState v;
    v.clearColor = clearColor;
    v.clearDepth = clearDepth;
    v.background = color;
    v.viewport = target ? Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()))
                        : Rect(0, 0, static_cast<float>(b->drawableWidth()), static_cast<float>(b->drawableHeight()));
    // With no items, DrawView does nothing but clear.
    b->DrawView(v, target, nullptr, 0);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* material, int pass) {
    ++blitCount;
    if (!RenderBackend::current) return;
    static Material copy(Shader::Find("Hidden/BlitCopy"));
    Material& m = material ? *material : copy;
    // An index out of range, such as -1, falls back to the first pass.
    if (pass < 0 || pass >= m.passCount()) pass = 0;
    RenderTexture* screen = RenderModule::Get().screenTarget();  // null unless a large capture is drawn
    // The capture target stands for the screen, so it is treated as null for the camera test below
    // and put back afterwards.
    if (dest == screen) dest = nullptr;
    RenderTexture* target = dest;
    // Left empty, it covers the whole target, as for an effect's intermediate texture.
    Rect viewport;
    if (Camera::current && (!dest || dest == Camera::current->targetTexture.get())) {
        // The camera's own picture: only its viewport of the screen or target texture.
        target = Camera::current->targetTexture.get();
        viewport = Camera::current->pixelRect();
    }
    if (!target) target = screen;
    // The source is bound as "_MainTex" for this draw only; the material keeps its own value.
    std::shared_ptr<Texture> kept = m.GetTexture("_MainTex");
    // This shared_ptr owns nothing, so dropping it does not delete the caller's texture. A null
    // source leaves the material's own texture bound.
    if (source) m.SetTexture(ShaderIds::MainTex(), std::shared_ptr<Texture>(std::shared_ptr<Texture>(), source));
    RenderBackend::current->Blit(source, target, m, pass, viewport);
    // Puts the old texture back, so the material does not hold an unowned pointer after the call.
    m.SetTexture(ShaderIds::MainTex(), std::move(kept));
}

}  // namespace cs
