/*
 * Shows the coin amount and the player's level, and runs an endless glint on the coin. The enabled
 * instance is the one i() returns. Show picks the side of the screen, LateUpdate refreshes both
 * texts while visible, and GlowHelper runs from Start on its own timing, whether or not the
 * counter is visible.
 */
#include "ui/CoinUI.h"

#include <cmath>
#include <cstring>

#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "modes/GameManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/NumberText.h"
#include "ui/SceneInstance.h"
#include "ui/UIAnchor.h"

namespace cs {

CS_REGISTER_COMPONENT(CoinUI)

void CoinUI::Describe(Fields<CoinUI>& f) {
    f.Add("textMesh", &CoinUI::textMesh)
        .Add("levelNum", &CoinUI::levelNum)
        .Add("coinTransform", &CoinUI::coinTransform)
        .Add("glowTransform", &CoinUI::glowTransform);
}

CoinUI* CoinUI::i() { return SceneInstance<CoinUI>::Get(); }
void CoinUI::OnEnable() { SceneInstance<CoinUI>::Set(this); }
void CoinUI::OnDisable() { SceneInstance<CoinUI>::Clear(this); }

void CoinUI::Awake() {
    Renderer* glow = glowTransform ? glowTransform->gameObject()->GetComponent<Renderer>() : nullptr;
    // Keeps a shared reference to the first material, which GlowHelper recolours; without a glow
    // renderer it stays null and the glint is skipped.
    if (glow && glow->material()) glowMat = glow->materials()[0];
    UIScreen::Awake();
}

void CoinUI::Start() {
    // Start height of the coin, used for each later placement of the glow.
    if (coinTransform) startYPos = coinTransform->position().y;
    StartRoutine(GlowHelper());
}

void CoinUI::Show() {
    UIScreen::Show();
    Vector3 p = transform()->localPosition();
    // Taking abs first makes repeated calls harmless: x = 3 becomes -3 in a game and stays -3 on
    // the next Show.
    p.x = GameManager::Exists() ? -std::abs(p.x) : std::abs(p.x);
    transform()->SetLocalPosition(p);
    // An anchor keeps the counter on the side it shows on when the window changes shape.
    if (UIAnchor* anchor = GetComponent<UIAnchor>())
        anchor->anchorSide = p.x < 0.0f ? AnchorSide::ScreenLeft : AnchorSide::ScreenRight;
}

void CoinUI::LateUpdate() {
    if (!visible) return;
    if (CurrencyManager* coins = CurrencyManager::i()) {
        char text[32];
        const size_t n = NumberText::N0(coins->VisibleAmount(), text, sizeof text);
        NumberText::SetIfChanged(textMesh.get(), std::string_view(text, n));
    }
    // Workshop scenes show the counter without a level screen.
    if (LevelingScreen* level = OptionalSingleton<LevelingScreen>()) {
        char text[48] = "LEVEL ";
        const size_t n = std::strlen(text);
        // The number is written right after the six characters of "LEVEL ", so level 12 gives a
        // length of 6 + 2 = 8.
        const size_t m = NumberText::N0(level->CurrentLevel(), text + n, sizeof text - n);
        NumberText::SetIfChanged(levelNum.get(), std::string_view(text, n + m));
    }
}

Routine CoinUI::GlowHelper() {
    while (true) {
        const float delay = Random::Range(4.0f, 12.0f);
        const float fadeTime = Random::Range(2.0f, 4.0f);
        const float grey = Random::Range(0.4f, 0.7f);
        const Color start{0, 0, 0, 0.8f}, middle{grey, grey, grey, 0.9f}, end{0, 0, 0, 0.9f};
        if (Transform* glow = glowTransform.get(); glow && coinTransform) {
            const Vector3 coin = coinTransform->position();
            // Moves the glow up to 0.1 off the coin in x and z, so that glints don't repeat in one
            // spot. The local height is then set to 1.2.
            glow->SetPosition({coin.x + Random::Range(-0.1f, 0.1f), startYPos, coin.z + Random::Range(-0.1f, 0.1f)});
            Vector3 local = glow->localPosition();
            local.y = 1.2f;
            glow->SetLocalPosition(local);
        }
        // The glow keeps the last colour through this wait of 4 to 12 s.
        for (float t = 0.0f; t < delay; t += Utilityx::DeltaTime()) co_await NextFrame{};
        const float half = fadeTime * 0.5f;
        // Two equal legs, dark to grey and back to dark: a fadeTime of 3 s gives 1.5 s each.
        for (int leg = 0; leg < 2; ++leg) {
            const Color from = leg == 0 ? start : middle, to = leg == 0 ? middle : end;
            for (float t = 0.0f; t < half; t += Utilityx::DeltaTime()) {
                // The frame wait below stays outside this test, so the loop still yields when
                // there is no material.
                if (glowMat) glowMat->SetColor(Color::Lerp(from, to, t / half));
                co_await NextFrame{};
            }
        }
    }
}

}  // namespace cs
