/*
 * Keeps two balances: the true one, saved to CloudPrefs with every change, and a float that Update
 * moves toward it each frame with a looping count sound. Give and Spend change the true balance
 * and let the shown one follow at once. Bank also saves at once but adds the coins to unshown,
 * which holds the shown balance back until PayOut releases them. Awake loads the saved amount and
 * starts both balances equal, so nothing counts up at launch.
 */
#include "menus/CurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/CloudPrefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(CurrencyManager)

namespace {
constexpr const char* kCurrencyKey = "Currency";
}

void CurrencyManager::Describe(Fields<CurrencyManager>& f) { f.Add("defaultAmount", &CurrencyManager::defaultAmount); }

void CurrencyManager::Awake() {
    amount = CloudPrefs::GetIntX(kCurrencyKey, defaultAmount);
    visibleAmount = static_cast<float>(amount);
}

// Coins per second, chosen again each frame from the distance left, so a long count slows as it
// nears the end. A gap of 1000 runs at 1200 a second down to 500, then at 200 a second for about
// 2.5 seconds more.
float CurrencyManager::CountRate(int distance) {
    if (distance > 5000) return 12000.0f;
    if (distance > 500) return 1200.0f;
    return 200.0f;
}

void CurrencyManager::SetCountSound(bool playing) {
    UIManager* ui = OptionalSingleton<UIManager>();
    AudioSource* source = ui ? ui->countCoinsSource.get() : nullptr;
    // Acts only on a change of state, since Update calls this every frame and a repeated Play
    // could restart the loop.
    if (!source || source->isPlaying() == playing) return;
    if (playing)
        source->Play();
    else
        source->Stop();
}

void CurrencyManager::Update() {
    if (!shouldUpdateDisplay) {
        SetCountSound(false);
        return;
    }
    const int shown = amount - unshown;
    const float target = static_cast<float>(shown);
    if (visibleAmount != target) {
        const int distance = std::abs(static_cast<int>(visibleAmount) - shown);
        const float step = CountRate(distance) * Time::deltaTime;
        // The min and max stop the step at the target, so the shown balance lands on it exactly
        // and the inequality test above can end the count.
        visibleAmount = visibleAmount < target ? std::min(target, visibleAmount + step) : std::max(target, visibleAmount - step);
        SetCountSound(true);
        secondsSinceLastUpdate = 0.0f;
        return;
    }
    SetCountSound(false);
    secondsSinceLastUpdate += Time::deltaTime;
}

void CurrencyManager::Give(int a) {
    amount += a;
    CloudPrefs::SetIntX(kCurrencyKey, amount);
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->storeBuyCoins.Play();
}

void CurrencyManager::Bank(int a) {
    amount += a;
    unshown += a;
    CloudPrefs::SetIntX(kCurrencyKey, amount);
}

void CurrencyManager::PayOut(int a) {
    // Releases no more than was banked: with 25 unshown, PayOut(200) releases 25 and leaves 0. The
    // true balance was already saved by Bank and is not touched here.
    unshown -= std::clamp(a, 0, unshown);
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->storeBuyCoins.Play();
}

bool CurrencyManager::Spend(int a) {
    // A price equal to the balance is accepted and leaves 0.
    if (a > amount) {
        Log::Warning("Not enough coins: " + std::to_string(amount) + " for " + std::to_string(a));
        return false;
    }
    amount -= a;
    CloudPrefs::SetIntX(kCurrencyKey, amount);
    return true;
}

}  // namespace cs
