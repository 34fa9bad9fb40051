/*
 * Keeps the scheduled notifications as a list sorted by fire time, mirrored as JSON text in
 * PlayerPrefs. Schedule, Cancel and Scheduled go through Load, which parses again only if the
 * stored text has changed and then removes entries that came due. The two changing calls edit the
 * list Load returned and call Save, which rewrites the whole text and remembers it for the next
 * comparison. Due entries are noticed only in Load, not in Poll. Times are in whole seconds, while
 * the clock gives milliseconds.
 */
#include "platform/services/StoredNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <utility>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

namespace {
/// Reads one stored record; false when the entry is not one this class wrote.
bool Read(const nlohmann::json& j, ScheduledNotification& n) {
    // A false return may leave n partly filled, so the caller must discard it.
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
    // Checked in 64 bits before narrowing: 2147483648 is rejected here instead of turning into
    // another request code.
    if (c < INT32_MIN || c > INT32_MAX) return false;
    n.fireTime = fire->get<int64_t>();
    n.requestCode = static_cast<int>(c);
    return text("title", n.title) && text("subtitle", n.subtitle) && text("text", n.text) &&
           text("extraData", n.extraData);
}

/// The length of the well-formed UTF-8 sequence text starts with (2 to 4 bytes), else 0: no overlong
/// form, no surrogate, nothing past U+10FFFF.
size_t Utf8Length(std::string_view text) {
    // Positions past the end read as 0, which is no continuation byte, so a sequence cut short is
    // rejected without reading outside text.
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // For E2 82 AC the lead gives length 3, 82 lies within 80 to BF and AC is a continuation byte,
    // so the result is 3. C0 and C1 could only start overlong forms and match no branch. E0, ED,
    // F0 and F4 narrow the second byte's range.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

/// Appends text as a JSON string: quotes, backslashes and control characters escaped, and a byte
/// that starts no valid UTF-8 sequence replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const size_t length = Utf8Length(text.substr(i));
            if (length > 0) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
            // Only one byte is skipped after a replacement, so E2 82 followed by A yields two
            // U+FFFD and then A.
            out += "\xEF\xBF\xBD";
        }
        ++i;
    }
    out += '"';
}

void AppendNumber(std::string& out, int64_t value) {
    // The longest int64_t text, the minimum with its sign, takes 20 characters, so to_chars cannot
    // run out of room and ec needs no check.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}
}  // namespace

StoredNotifications::StoredNotifications(WallClock clock) : clock_(std::move(clock)) {}

std::vector<ScheduledNotification>& StoredNotifications::Load() const {
    // With stored_ empty, the copy counts as current only while the key is absent; otherwise the
    // stored text must equal the text last read or written.
    const bool unchanged = loaded_ && (stored_.empty() ? !PlayerPrefs::HasKey(kKey) : PlayerPrefs::Holds(kKey, stored_));
    if (!unchanged) {
        loaded_ = true;
        list_.clear();
        stored_ = PlayerPrefs::GetString(kKey);
        // Parsing without exceptions turns malformed text into a discarded value, which is not an
        // array and so falls into the branch below.
        nlohmann::json list = stored_.empty() ? nlohmann::json::array() : nlohmann::json::parse(stored_, nullptr, false);
        if (!list.is_array()) {
            Log::Error("Stored notifications are unreadable; dropping them");
            list = nlohmann::json::array();
        }
        for (const auto& j : list) {
            ScheduledNotification n;
            if (!Read(j, n)) {
                Log::Error("A stored notification is unreadable; dropping it");
                continue;
            }
            list_.push_back(std::move(n));
        }
        // Due removal and insertion both rely on this order; the stable sort keeps entries with
        // equal times in their stored order.
        std::stable_sort(list_.begin(), list_.end(),
                         [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.fireTime < b.fireTime; });
    }
    const int64_t now = clock_() / 1000;
    // An entry is due when its time is at or before now: at 10500 ms now is 10, so fire time 10
    // goes and 11 stays.
    const auto due = std::find_if(list_.begin(), list_.end(), [now](const ScheduledNotification& n) { return n.fireTime > now; });
    for (auto it = list_.begin(); it != due; ++it) Log::Info("Notification due (nothing is shown on this platform): " + it->title);
    // Only the list in memory shrinks; the stored text keeps these entries until the next Save.
    list_.erase(list_.begin(), due);
    return list_;
}

void StoredNotifications::Save() const {
    stored_.clear();
    stored_ += '[';
    // The fields in the order of a JSON object's dump (by name), as the lists stored before were written.
    for (const ScheduledNotification& n : list_) {
        // The opening bracket alone makes size 1, so the comma is skipped before the first entry
        // only.
        if (stored_.size() > 1) stored_ += ',';
        // += returns stored_ itself, so the value is appended straight after its field name. The
        // names must match those Read looks for.
        AppendJsonString(stored_ += "{\"extraData\":", n.extraData);
        AppendNumber(stored_ += ",\"fireTime\":", n.fireTime);
        AppendNumber(stored_ += ",\"requestCode\":", n.requestCode);
        for (const auto& [name, text] : {std::pair<const char*, const std::string*>{",\"subtitle\":", &n.subtitle},
                                         {",\"text\":", &n.text}, {",\"title\":", &n.title}})
            AppendJsonString(stored_ += name, *text);
        stored_ += '}';
    }
    stored_ += ']';
    PlayerPrefs::SetString(kKey, stored_);
    loaded_ = true;
}

void StoredNotifications::Schedule(int64_t delaySeconds, const std::string& title, const std::string& subtitle,
                                   const std::string& text, const std::string& extraData, int requestCode) {
    if (delaySeconds < 0) {
        Log::Warning("Notification " + title + " not scheduled: the delay is negative");
        return;
    }
    std::vector<ScheduledNotification>& list = Load();
    // At 10500 ms a delay of 5 gives 10 + 5 = 15. A delay of 0 gives 10, which the next Load
    // already treats as due.
    const int64_t fireTime = clock_() / 1000 + delaySeconds;
    // upper_bound places the new entry after those with the same time, so they stay in scheduling
    // order.
    auto at = std::upper_bound(list.begin(), list.end(), fireTime,
                               [](int64_t t, const ScheduledNotification& o) { return t < o.fireTime; });
    list.insert(at, ScheduledNotification{fireTime, title, subtitle, text, extraData, requestCode});
    Save();
    Log::Info("Notification scheduled in " + std::to_string(delaySeconds) + " s: " + title);
}

void StoredNotifications::Cancel(int requestCode) {
    // Removes every entry with this code, since Schedule does not replace earlier ones that share
    // it.
    std::erase_if(Load(), [&](const ScheduledNotification& n) { return n.requestCode == requestCode; });
    Save();
}

void StoredNotifications::CancelAll() {
    // Needs no Load: an empty list, empty text and an absent key agree, so the next Load finds
    // nothing to parse.
    PlayerPrefs::DeleteKey(kKey);
    list_.clear();
    stored_.clear();
    loaded_ = true;
}

void StoredNotifications::CheckOpenedFromNotification() { checked_ = true; }

std::vector<ScheduledNotification> StoredNotifications::Scheduled() const { return Load(); }

void StoredNotifications::Poll(double /*now*/) {
    // Each check is answered once, at the first Poll after it, however often it was requested in
    // between.
    if (!checked_) return;
    checked_ = false;
    Log::Info("Not opened from a notification");
}

}  // namespace cs
