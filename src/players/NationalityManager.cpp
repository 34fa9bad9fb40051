/*
 * Keeps the country names in a fixed order and turns a country's number into its name or its
 * flag's place on a sheet of 6 columns and 7 rows; instance() caches the scene's object for
 * callers.
 */
#include "players/NationalityManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(NationalityManager)

void NationalityManager::Awake() {
    // The position in this list is the country's number and also picks its flag, so reordering
    // entries breaks both.
    countries = {"Germany", "Russia", "Austria", "United States", "United Kingdom", "Japan", "Greece",
                 "Israel", "Spain", "Italy", "China", "Canada", "Netherlands", "Bouvet Island", "Sweden",
                 "Portugal", "Bulgaria", "Belgium", "Denmark", "Latvia", "?????", "Poland", "Slovenia",
                 "Thailand", "Angola", "Jordan", "Iran", "Saudi Arabia", "Cuba", "Cyprus", "New Zealand",
                 "Niger", "Bolivia", "Brazil", "Algeria", "Liberia", "South Africa", "Nigeria",
                 "Saint Vincent", "Pakistan", "South Korea", "Vietnam"};
}

NationalityManager* NationalityManager::instance() {
    if (NationalityManager* live = cached.get()) return live;
    cached = FindObjectOfType<NationalityManager>();
    if (!cached)
        Log::Warning("Could not locate an NationalityManager object.  You have to have exactly one NationalityManager in the scene.");
    return cached.get();
}

void NationalityManager::OnDisable() {
    // Another instance may be the cached one, so only its own entry is cleared.
    if (cached.get() == this) cached = nullptr;
}

std::string NationalityManager::NationalityNameForNum(int num) const {
    // A number outside the list names no country rather than reading past it.
    if (num < 0 || num >= static_cast<int>(countries.size())) return {};
    return countries[static_cast<size_t>(num)];
}

Vector2 NationalityManager::FlagOffsetsForNum(int num) {
    constexpr float kColumn = 512.0f / 6.0f, kRow = 512.0f / 7.0f;
    if (num < 6) return {static_cast<float>(num) * kColumn, 0.0f};
    // Rows after the first: number 8 gives k 2, so column 2 of row 1, about (170.7, 73.1).
    const int k = num - 6;
    return {static_cast<float>(k % 6) * kColumn, static_cast<float>(k / 6 + 1) * kRow};
}

}  // namespace cs
