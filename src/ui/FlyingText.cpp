#include "ui/FlyingText.h"

#include "foundation/Colorx.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/BerpOut.h"
#include "ui/FadeColor.h"
#include "ui/FlyingTextManager.h"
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

void FlyingText::OnSpawned() {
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
