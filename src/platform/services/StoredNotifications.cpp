#include "platform/services/StoredNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

namespace {
/// Reads one stored record; false when the entry is not one this class wrote.
bool Read(const nlohmann::json& j, ScheduledNotification& n) {
    if (!j.is_object()) return false;
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto fire = j.find("fireTime");
    auto code = j.find("requestCode");
    if (fire == j.end() || !fire->is_number_integer() || code == j.end() || !code->is_number_integer()) return false;
    int64_t c = code->get<int64_t>();
    if (c < INT32_MIN || c > INT32_MAX) return false;
    n.fireTime = fire->get<int64_t>();
    n.requestCode = static_cast<int>(c);
    return text("title", n.title) && text("subtitle", n.subtitle) && text("text", n.text) &&
           text("extraData", n.extraData);
}
}  // namespace

StoredNotifications::StoredNotifications(WallClock clock) : clock_(std::move(clock)) {}

std::vector<ScheduledNotification> StoredNotifications::Load() const {
    std::vector<ScheduledNotification> out;
    const std::string stored = PlayerPrefs::GetString(kKey);
    if (stored.empty()) return out;
    nlohmann::json list = nlohmann::json::parse(stored, nullptr, false);
    if (!list.is_array()) {
        Log::Error("Stored notifications are unreadable; dropping them");
        return out;
    }
    const int64_t now = clock_() / 1000;
    for (const auto& j : list) {
        ScheduledNotification n;
        if (!Read(j, n)) {
            Log::Error("A stored notification is unreadable; dropping it");
            continue;
        }
        if (n.fireTime <= now) {
            Log::Info("Notification due (nothing is shown on this platform): " + n.title);
            continue;
        }
        out.push_back(std::move(n));
    }
    return out;
}

void StoredNotifications::Save(const std::vector<ScheduledNotification>& list) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& n : list)
        out.push_back({{"fireTime", n.fireTime}, {"title", n.title}, {"subtitle", n.subtitle}, {"text", n.text},
                       {"extraData", n.extraData}, {"requestCode", n.requestCode}});
    PlayerPrefs::SetString(kKey, out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void StoredNotifications::Schedule(int64_t delaySeconds, const std::string& title, const std::string& subtitle,
                                   const std::string& text, const std::string& extraData, int requestCode) {
    if (delaySeconds < 0) {
        Log::Warning("Notification " + title + " not scheduled: the delay is negative");
        return;
    }
    auto list = Load();
    ScheduledNotification n{clock_() / 1000 + delaySeconds, title, subtitle, text, extraData, requestCode};
    auto at = std::upper_bound(list.begin(), list.end(), n.fireTime,
                               [](int64_t t, const ScheduledNotification& o) { return t < o.fireTime; });
    list.insert(at, std::move(n));
    Save(list);
    Log::Info("Notification scheduled in " + std::to_string(delaySeconds) + " s: " + title);
}

void StoredNotifications::Cancel(int requestCode) {
    auto list = Load();
    std::erase_if(list, [&](const ScheduledNotification& n) { return n.requestCode == requestCode; });
    Save(list);
}

void StoredNotifications::CancelAll() { PlayerPrefs::DeleteKey(kKey); }

void StoredNotifications::CheckOpenedFromNotification() { checked_ = true; }

std::vector<ScheduledNotification> StoredNotifications::Scheduled() const { return Load(); }

void StoredNotifications::Poll(double /*now*/) {
    if (!checked_) return;
    checked_ = false;
    Log::Info("Not opened from a notification");
}

}  // namespace cs
