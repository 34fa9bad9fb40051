/*
 * Two recursive walks carry the hierarchy helpers. The Set methods and EmitRecursively pass a
 * small lambda to WalkAll, which reaches inactive objects too, while the Find methods use
 * WalkActive, which prunes inactive branches and can stop early. ParseInt and ParseFloat share one
 * strict parser that logs and returns zero on bad text. Nothing is cached between calls, and the
 * launch checks only read PlayerPrefs.
 */
#include "foundation/Utilityx.h"

#include <cctype>
#include <charconv>

#include "foundation/HierarchySwitches.h"
#include "foundation/LocalClock.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

namespace {

/// Calls fn on trans and then on each child's subtree in order, inactive objects included.
template <class F>
void WalkAll(Transform* trans, F&& fn) {
    if (!trans) return;
    fn(trans->gameObject());
    for (Transform* child : trans->children()) WalkAll(child, fn);
}

/// The top object (whatever its state), then its active descendants, depth first; stops when fn is true.
template <class F>
bool WalkActive(Transform* trans, F&& fn, bool top = true) {
    if (!trans) return false;
    // An inactive child cuts off its whole subtree; the false only sends the caller on to the next
    // sibling. The top object skips this test, so a search may start from a switched-off root.
    if (!top && !trans->gameObject()->activeInHierarchy()) return false;
    if (fn(trans)) return true;
    for (Transform* child : trans->children())
        if (WalkActive(child, fn, false)) return true;
    return false;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, so bytes above 127 must pass through unsigned
    // char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped here. A lone
    // "+" is kept and then fails to parse.
    if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
T ParseNumber(std::string_view value) {
    std::string_view s = Trim(value);
    T out{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole trimmed text must be used up: "12px" stops at the p and is refused, and so is an
    // int too large for its type. Both return zero.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        Log::Error("Input string was not in a correct format: \"" + std::string(value) + "\"");
        return T{};
    }
    return out;
}

}  // namespace

void Utilityx::SetVisibility(Transform* trans, bool enabled) {
    WalkAll(trans, [&](GameObject* go) { HierarchySwitches::setRendererEnabled(go, enabled); });
}

void Utilityx::SetColor(Transform* trans, const Color& color) {
    WalkAll(trans, [&](GameObject* go) { HierarchySwitches::setMainColor(go, color); });
}

void Utilityx::SetCollider(Transform* trans, bool enabled) {
    WalkAll(trans, [&](GameObject* go) { HierarchySwitches::setColliderEnabled(go, enabled); });
}

void Utilityx::SetLayer(Transform* trans, int layer) {
    WalkAll(trans, [&](GameObject* go) { go->SetLayer(layer); });
}

void Utilityx::EmitRecursively(Transform* trans, bool emit) {
    WalkAll(trans, [&](GameObject* go) { HierarchySwitches::setEmitting(go, emit); });
}

Transform* Utilityx::FindTransform(Transform* trans, std::string_view name) {
    Transform* found = nullptr;
    // The comma expression records the match and yields true, which ends the walk at the first
    // hit.
    WalkActive(trans, [&](Transform* t) { return t->gameObject()->name() == name ? (found = t, true) : false; });
    return found;
}

Transform* Utilityx::FindTransformContaining(Transform* trans, std::string_view name) {
    const std::string needle = Lower(name);
    Transform* found = nullptr;
    WalkActive(trans, [&](Transform* t) {
        return Lower(t->gameObject()->name()).find(needle) != std::string::npos ? (found = t, true) : false;
    });
    return found;
}

std::vector<Transform*> Utilityx::FindTransformsContaining(Transform* trans, std::string_view name) {
    const std::string needle = Lower(name);
    std::vector<Transform*> out;
    WalkActive(trans, [&](Transform* t) {
        if (Lower(t->gameObject()->name()).find(needle) != std::string::npos) out.push_back(t);
        // Returning false even after a match keeps the walk going, so later matches are collected
        // too.
        return false;
    });
    return out;
}

int Utilityx::ActiveChildCount(Transform* t) {
    int n = 0;
    if (t)
        for (Transform* child : t->children()) n += child->gameObject()->activeInHierarchy();
    return n;
}

// The frame's unscaled time: the same as deltaTime / timeScale at the start of a frame, and still right
// after game code changes the time scale mid-frame (pause, slow motion) or inside a fixed step.
float Utilityx::DeltaTime() { return Time::unscaledDeltaTime; }

int Utilityx::ParseInt(std::string_view value) { return ParseNumber<int>(value); }
float Utilityx::ParseFloat(std::string_view value) { return ParseNumber<float>(value); }

// Cuts only between code points, so a multi-byte character is never split. With "héllo" and 2, i
// moves 1 byte for h and 2 for é, and the first 3 bytes come back. A negative limit counts as 0.
std::string Utilityx::Truncate(std::string_view value, int maxLength) {
    if (maxLength < 0) maxLength = 0;
    size_t i = 0;
    for (int count = 0; i < value.size(); ++count) {
        if (count == maxLength) return std::string(value.substr(0, i));
        ++i;
        while (i < value.size() && (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) ++i;  // continuation bytes
    }
    return std::string(value);
}

// A key that was never saved reads as 0, so it counts as a first launch too.
bool Utilityx::FirstLaunch() { return PlayerPrefs::GetInt("FirstLaunch", 0) == 0; }

bool Utilityx::FirstLaunchOfTheDay() {
    const LocalDateTime today = LocalClock::Now();
    return PlayerPrefs::GetInt("LastLaunchDate", 0) != today.year + today.month + today.day;
}

}  // namespace cs
