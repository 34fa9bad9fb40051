#include "ui/FlyingText.h"

#include <algorithm>

#include "foundation/Billboard.h"
#include "foundation/Colorx.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/WorldStatic.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "presentation/GameCamera.h"
#include "ui/BerpOut.h"
#include "ui/CoinUI.h"
#include "ui/FadeColor.h"
#include "ui/FlyingTextManager.h"
#include "ui/HeaderUI.h"
#include "ui/OneShotTween.h"
#include "ui/ScoreUI.h"

namespace cs {

CS_REGISTER_COMPONENT(FlyingText)

namespace {
Renderer* RendererOf(const Ref<TextMesh>& t) { return t ? t->renderer() : nullptr; }

void SetMaterialColor(Renderer* r, const Color& c) {
    if (Material* m = r ? r->material() : nullptr) m->SetColor(c);
}

Color CurrentColor(Transform* t) {
    Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
    Material* m = r ? r->material() : nullptr;
    return m ? m->color() : Color::white();
}

/// Pixels a shown text keeps from the picture's edges and from a panel.
constexpr float kClearance = 6.0f;

/// A rectangle of the screen in pixels from the lower left.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x1 < x0; }
    void Add(const ScreenBox& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    bool Near(const ScreenBox& b) const {
        return x0 < b.x1 + kClearance && b.x0 < x1 + kClearance && y0 < b.y1 + kClearance && b.y0 < y1 + kClearance;
    }
    ScreenBox Moved(Vector2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
};

/// Where a renderer shows through a camera; empty when it is off or behind the camera.
ScreenBox BoxOf(const Camera& camera, const Renderer* r) {
    ScreenBox box;
    if (!r || !r->isActiveAndEnabled()) return box;
    const Bounds b = r->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    for (int k = 0; k < 8; ++k) {
        const Vector3 p = camera.WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        if (p.z <= 0.0f) return {};
        box.Add({p.x, p.y, p.x, p.y});
    }
    return box;
}

/// What a camera's screen points are made from: a box measured through the same view is the same.
struct ViewOf {
    Matrix4x4 worldToCamera, projection;
    Rect pixels;
    explicit ViewOf(const Camera& c) : worldToCamera(c.worldToCameraMatrix()), projection(c.projectionMatrix()), pixels(c.pixelRect()) {}
    ViewOf() = default;
    bool operator==(const ViewOf& o) const {
        return worldToCamera == o.worldToCamera && projection == o.projection && pixels == o.pixels;
    }
};

/// The drawn parts of the HUD's header and of the coin counter on the screen, measured once a frame
/// for every text (the interface camera and its panels hold still through the frame's late steps),
/// and a part's box measured again only when the view or the part's bounds changed.
struct HudPanelCache {
    struct Part {
        const Renderer* renderer = nullptr;
        Bounds bounds;
        bool shown = false;
        ScreenBox box;
    };
    int frame = -1;
    std::vector<ScreenBox> boxes;
    std::vector<Renderer*> parts;
    std::vector<Part> measured, previous;
    Ref<Camera> ui;
    ViewOf view;
};
constexpr WorldStatic<HudPanelCache> hudPanelCache{};

const Camera* InterfaceCamera(HudPanelCache& cache) {
    const Camera* kept = cache.ui.get();
    if (kept && kept->isActiveAndEnabled() && kept->CompareTag("UICamera")) return kept;
    GameObject* tagged = GameObject::FindWithTag("UICamera");
    cache.ui = tagged ? tagged->GetComponent<Camera>() : nullptr;
    return cache.ui.get();
}

/// The part's box, taken from the last frame's measure where nothing it depends on changed.
ScreenBox PartBox(HudPanelCache& cache, const Camera& ui, bool sameView, const Renderer* r) {
    const bool shown = r->isActiveAndEnabled();
    const Bounds bounds = shown ? r->bounds() : Bounds{};
    const size_t i = cache.measured.size();
    if (sameView && i < cache.previous.size()) {
        const HudPanelCache::Part& was = cache.previous[i];
        if (was.renderer == r && was.shown == shown && was.bounds.center == bounds.center &&
            was.bounds.extents == bounds.extents) {
            cache.measured.push_back(was);
            return was.box;
        }
    }
    const ScreenBox box = BoxOf(ui, r);
    cache.measured.push_back({r, bounds, shown, box});
    return box;
}

const std::vector<ScreenBox>& HudPanels() {
    HudPanelCache& cache = hudPanelCache.value();
    if (cache.frame == Time::frameCount) return cache.boxes;
    cache.frame = Time::frameCount;
    cache.boxes.clear();
    std::swap(cache.measured, cache.previous);
    cache.measured.clear();
    const Camera* ui = InterfaceCamera(cache);
    if (!ui) return cache.boxes;
    const ViewOf view(*ui);
    const bool sameView = view == cache.view;
    cache.view = view;
    auto add = [&](const Component* root) {
        if (!root) return;
        cache.parts.clear();
        root->gameObject()->GetComponentsInChildren(cache.parts);
        for (const Renderer* r : cache.parts)
            if (const ScreenBox b = PartBox(cache, *ui, sameView, r); !b.Empty()) cache.boxes.push_back(b);
    };
    add(HeaderUI::Exists() ? HeaderUI::i() : nullptr);
    add(CoinUI::i());
    return cache.boxes;
}

/// The move that brings the box inside the picture (centred where it is wider than the picture).
Vector2 IntoPicture(const ScreenBox& b, float width, float height) {
    auto along = [](float lo, float hi, float size) {
        if (hi - lo > size - 2.0f * kClearance) return size / 2.0f - (lo + hi) / 2.0f;
        if (lo < kClearance) return kClearance - lo;
        if (hi > size - kClearance) return size - kClearance - hi;
        return 0.0f;
    };
    return {along(b.x0, b.x1, width), along(b.y0, b.y1, height)};
}

/// The least move that takes the box inside the picture and clear of every panel: out of each panel
/// it meets by the shortest way that leaves it clear of them all, else down past that panel (the
/// header's panels stand along the top).
Vector2 ClearingMove(ScreenBox box, const std::vector<ScreenBox>& panels, float width, float height) {
    auto clear = [&](const ScreenBox& b) {
        return IntoPicture(b, width, height).sqrMagnitude() == 0.0f &&
               std::none_of(panels.begin(), panels.end(), [&](const ScreenBox& p) { return b.Near(p); });
    };
    Vector2 total = IntoPicture(box, width, height);
    box = box.Moved(total);
    for (size_t pass = 0; pass <= panels.size(); ++pass) {
        auto hit = std::find_if(panels.begin(), panels.end(), [&](const ScreenBox& p) { return box.Near(p); });
        if (hit == panels.end()) break;
        const Vector2 ways[] = {{0.0f, hit->y0 - kClearance - box.y1},
                                {0.0f, hit->y1 + kClearance - box.y0},
                                {hit->x0 - kClearance - box.x1, 0.0f},
                                {hit->x1 + kClearance - box.x0, 0.0f}};
        Vector2 best = ways[0];
        float shortest = 1e9f;
        for (const Vector2& way : ways)
            if (way.magnitude() < shortest && clear(box.Moved(way))) {
                best = way;
                shortest = way.magnitude();
            }
        box = box.Moved(best);
        total = total + best;
    }
    return total;
}
}  // namespace

void FlyingText::Describe(Fields<FlyingText>& f) {
    f.Add("textType", &FlyingText::type)
        .Add("text", &FlyingText::text)
        .Add("text2", &FlyingText::text2).Optional()  // a text may have one line
        .Add("backgroundTransform", &FlyingText::backgroundTransform).Optional()  // texts without a backdrop
        .Add("particlesTransform", &FlyingText::particlesTransform).Optional()  // texts without particles
        .Add("fadeTransforms", &FlyingText::fadeTransforms)
        .Add("fadeToBlackTransforms", &FlyingText::fadeToBlackTransforms).Optional()  // texts with nothing fading to black
        .Add("flyClip", &FlyingText::flyClip)
        .Add("audioSource", &FlyingText::audioSource)
        .Add("shouldFloatUp", &FlyingText::shouldFloatUp)
        .Add("visibleTime", &FlyingText::visibleTime)
        .Add("fadeTime", &FlyingText::fadeTime)
        .Add("berpOut", &FlyingText::berpOut)
        .Add("flyTime", &FlyingText::flyTime);
}

void FlyingText::Awake() {
    flyTarget = {kTargetX * static_cast<float>(Screen::width), kTargetY * static_cast<float>(Screen::height), 0.0f};
    if (gameObject()->name().find("FlyingText Dunk") != std::string::npos && QualitySettings::GetQualityLevel() <= 1 &&
        backgroundTransform) {
        Destroy(backgroundTransform->gameObject());
        backgroundTransform = nullptr;
    }
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    rend = RendererOf(text);
    rend2 = RendererOf(text2);
}

void FlyingText::CameraPosed() {
    if (isActiveAndEnabled()) LateUpdate();
}

void FlyingText::ReserveHudPanels() {
    HudPanelCache& cache = hudPanelCache.value();
    cache.boxes.reserve(64);
    cache.parts.reserve(64);
    cache.measured.reserve(64);
    cache.previous.reserve(64);
}

void FlyingText::LateUpdate() {
    if (keepsClearOfHud || flying_) KeepInPicture();
}

void FlyingText::KeepInPicture() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // The rig raises its pose several times a frame; a view and a text that have not moved since this
    // frame's last placing need none.
    const Transform* view = camera->transform();
    const PlacedFrom now{Time::frameCount, view->position(), view->rotation(), transform()->position()};
    if (now == placedFrom_) return;
    placedFrom_ = now;
    // Measured as it will be drawn: turned to the camera first.
    if (Billboard* facing = GetComponent<Billboard>()) facing->FaceCamera();
    ScreenBox own;
    for (const Ref<TextMesh>& label : {text, text2})
        if (label && !label->text().empty()) own.Add(BoxOf(*camera, label->renderer()));
    if (Transform* background = backgroundTransform.get())
        own.Add(BoxOf(*camera, background->gameObject()->GetComponent<Renderer>()));
    // A text at a basket out of view stays there: only one the picture shows is kept whole in it.
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    if (own.Empty() || !own.Near({0.0f, 0.0f, width, height})) return;
    // On its way the text lands on the score's panel: it keeps only to the picture.
    static const std::vector<ScreenBox> kNoPanels;
    const Vector2 move = ClearingMove(own, flying_ ? kNoPanels : HudPanels(), width, height);
    if (move.sqrMagnitude() == 0.0f) return;
    Vector3 at = camera->WorldToScreenPoint(transform()->position());
    at.x += move.x;
    at.y += move.y;
    transform()->SetPosition(camera->ScreenToWorldPoint(at));
    placedFrom_.textAt = transform()->position();
}

void FlyingText::OnSpawned() {
    flying_ = false;
    keepsClearOfHud = false;
    const GameType type = GameState::i()->GameType;
    shouldFly = type != GameType::Practice && type != GameType::Tutorial;
    // The score's spot follows the window: a resized window keeps the flight on the score.
    flyTarget = {kTargetX * static_cast<float>(Screen::width), kTargetY * static_cast<float>(Screen::height), 0.0f};
    if (backgroundTransform) backgroundTransform->SetLocalScale({1.5f, 1.5f, 1.5f});
    Utilityx::SetVisibility(transform(), true);
    Utilityx::EmitRecursively(transform(), true);
}

void FlyingText::OnDespawned() {
    FlyingTextManager* manager = FlyingTextManager::instance.get();
    Transform* root = manager ? manager->FlyingTextPoolRoot() : nullptr;
    transform()->SetParent(root, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(Quaternion::identity());
    if (Transform* particles = particlesTransform.get()) {
        particles->SetParent(transform(), false);
        particles->SetLocalPosition(Vector3::zero());
        particles->SetLocalRotation(Quaternion::identity());
    }
}

void FlyingText::PlayOnSource(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = audioSource.get();
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

void FlyingText::Animate() {
    if (keepsClearOfHud) KeepInPicture();
    if (showClip) PlayOnSource(showClip);
    StartRoutine("ShowHelper", ShowHelper());
}

Routine FlyingText::ShowHelper() {
    if (Transform* particles = particlesTransform.get()) particles->SetParent(nullptr, true);
    if (backgroundTransform) StartRoutine(BackgroundPopHelper());
    if (shouldFloatUp) co_await StartRoutine(FloatUpHelper(0.4f));
    co_await WaitForSeconds(visibleTime);
    // Off the basket, keeping the world position: under the kept pool root, so a scene change does not
    // take the text with the basket.
    FlyingTextManager* manager = FlyingTextManager::instance.get();
    transform()->SetParent(manager ? manager->FlyingTextPoolRoot() : nullptr, true);
    if (shouldFly) {
        flying_ = true;
        PlayOnSource(flyClip);
        co_await StartRoutine(FlightHelper());
    }
    if (points >= 1)
        if (ScoreUI* score = ScoreUI::i()) score->UpdateScores();
    if (!shouldFly) co_await StartRoutine(FadeOutHelper(fadeTime));
    OnDespawned();
    gameObject()->SetActive(false);
}

Routine FlyingText::BackgroundPopHelper() {
    for (float t = 0.0f; t < 4.0f; t += OneShotTween::GameStep()) {
        const float s = Mathfx::Berp(1.5f, 2.2f, t / 4.0f);
        if (Transform* background = backgroundTransform.get()) background->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
}

Routine FlyingText::FloatUpHelper(float length) {
    const float y0 = transform()->localPosition().y;
    const bool tint = QualitySettings::GetQualityLevel() > 1;
    const Color gold = Colorx::Hex("FFC500", 0.0f), goldSolid = Colorx::Hex("FFC500", 1.0f);
    for (float t = 0.0f; t < length; t += OneShotTween::RealStep()) {
        const float a = t / length;
        Vector3 p = transform()->localPosition();
        p.y = Mathfx::Berp(y0, y0 + 2.5f, a);
        transform()->SetLocalPosition(p);
        if (tint) {
            SetMaterialColor(rend.get(), Color::Lerp(Colorx::transparentWhite, Color::white(), a));
            SetMaterialColor(rend2.get(), Color::Lerp(gold, goldSolid, a));
        }
        co_await NextFrame{};
    }
}

Routine FlyingText::FlightHelper() {
    GameObject* cameraObject = GameObject::FindWithTag("MainCamera");
    Ref<Camera> camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    if (!camera) co_return;
    const Vector3 start = transform()->position();
    const float depth = Vector3::Distance(start, camera->transform()->position());
    auto target = [&] { return camera->ScreenToWorldPoint({flyTarget.x, flyTarget.y, depth}); };
    const float length = flyTime > 0.0f
                             ? flyTime
                             : Mathf::Lerp(0.05f, 0.6f, Mathf::InverseLerp(0.0f, 10.0f, Vector3::Distance(start, target())));
    for (float t = 0.0f; t < length && camera; t += OneShotTween::RealStep()) {
        transform()->SetPosition(Vector3::Lerp(start, target(), t / length));
        co_await NextFrame{};
    }
}

Routine FlyingText::FadeOutHelper(float length) {
    if (berpOut && text) BerpOut::BerpOutTransform(text->transform(), length + 0.3f, 1.4f);
    auto fade = [length](Transform* t, const Color& to) {
        if (FadeColor* f = FadeColor::FadeTransform(t, length, CurrentColor(t), to)) {
            f->revertColor = true;
            f->disableRenderer = true;
        }
    };
    for (const Ref<Transform>& t : fadeTransforms)
        if (Transform* live = t.get()) {
            Color c = CurrentColor(live);
            fade(live, Color(c.r, c.g, c.b, 0.0f));
        }
    for (const Ref<Transform>& t : fadeToBlackTransforms)
        if (Transform* live = t.get()) fade(live, Color::black());
    co_await WaitForSeconds(length + 0.2f);
}

}  // namespace cs
