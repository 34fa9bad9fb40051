/*
 * Keeps the current world's quality level, its pixel light budget and the list of levels it
 * indexes, all in one PerWorld record. A levels file is parsed and checked in full by ReadLevels
 * before LoadFromContent stores its list, and only then is the level picked. Loading, choosing and
 * resetting all go through MoveToLevel, which clamps against the list in force, so the list has to
 * be in place before the level moves.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ReadContext.h"

namespace cs {

// CheckLevel repeats some of these names in its error paths, so a rename has to be made in both.
void QualityLevel::Describe(Fields<QualityLevel>& f) {
    f.Add("name", &QualityLevel::name)
        .Add("pixelLightCount", &QualityLevel::pixelLightCount)
        .Add("shadows", &QualityLevel::shadows)
        .Add("antiAliasing", &QualityLevel::antiAliasing)
        .Add("softParticles", &QualityLevel::softParticles)
        .Add("vSyncCount", &QualityLevel::vSyncCount)
        .Add("vertexLighting", &QualityLevel::vertexLighting);
}

const std::vector<QualityLevel>& QualitySettings::builtInLevels() {
    using S = ShadowQuality;
    // Values follow the member order of QualityLevel and omitted trailing ones take their
    // defaults, so only the first two levels turn vertexLighting on.
    static const std::vector<QualityLevel> l = {
        {"Fastest", 0, S::Disable, 0, false, 0, true}, {"Fast", 0, S::Disable, 0, false, 0, true},
        {"Simple", 1, S::Disable, 0, false, 1},  {"Good", 2, S::Disable, 0, false, 1},
        {"Beautiful", 3, S::Disable, 2, true, 1}, {"Fantastic", 4, S::Disable, 4, true, 1},
    };
    return l;
}

// The reference may point into the world's own record, so a later load or Reset changes what it
// shows.
const std::vector<QualityLevel>& QualitySettings::levels() {
    const std::vector<QualityLevel>& loaded = WorldContext::Current().Get<PerWorld>().levels;
    return loaded.empty() ? builtInLevels() : loaded;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : levels()) n.push_back(l.name);
    return n;
}

namespace {
void MoveToLevel(QualitySettings::PerWorld& q, int level) {
    const std::vector<QualityLevel>& levels = QualitySettings::levels();
    // levels() falls back to the built-in list, so the upper bound is never negative. With the six
    // built-in levels, 9 becomes 5 and the budget becomes 4, replacing a pixelLightCount set by
    // code.
    q.level = std::clamp(level, 0, static_cast<int>(levels.size()) - 1);
    q.pixelLightCount = levels[static_cast<size_t>(q.level)].pixelLightCount;
}
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    PerWorld& q = WorldContext::Current().Get<PerWorld>();
    MoveToLevel(q, level);
    q.levelChosen = true;
}

void QualitySettings::Reset() {
    PerWorld& q = WorldContext::Current().Get<PerWorld>();
    // Cleared first so that the clamp and the light count come from the built-in list: level 3, 2
    // lights.
    q.levels.clear();
    MoveToLevel(q, kDefaultLevel);
    q.levelChosen = false;
}

namespace {
void CheckLevel(const QualityLevel& l, ReadContext& ctx) {
    auto fail = [&ctx](const char* field, const char* problem) {
        PathScope p(ctx, field);
        ctx.Fail(problem);
    };
    if (l.name.empty()) fail("name", "a level needs a name");
    if (l.pixelLightCount < 0) fail("pixelLightCount", "expected 0 or more");
    if (l.antiAliasing != 0 && l.antiAliasing != 2 && l.antiAliasing != 4 && l.antiAliasing != 8)
        fail("antiAliasing", "expected 0, 2, 4 or 8 samples");
    if (l.vSyncCount < 0 || l.vSyncCount > 4) fail("vSyncCount", "expected 0 to 4");
}
}  // namespace

bool QualitySettings::ReadLevels(const std::string& path, std::vector<QualityLevel>& out, std::string& error) {
    int defaultLevel = 0;
    return ReadLevels(path, out, defaultLevel, error);
}

bool QualitySettings::ReadLevels(const std::string& path, std::vector<QualityLevel>& out, int& defaultLevel,
                                 std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value, which is reported below with
    // the file's path like any other problem.
    const Json j = Json::parse(in, nullptr, false);
    ReadContext ctx(path);
    try {
        if (j.is_discarded() || !j.is_object()) ctx.Fail("not a JSON object");
        if (!j.contains("levels")) ctx.Fail("expected \"levels\", a list of quality levels");
        // Unknown keys are errors, so a misspelt "defaultLevel" is reported instead of silently
        // ignored.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "levels" && it.key() != "defaultLevel") {
                PathScope p(ctx, it.key());
                ctx.Fail("unknown field '" + it.key() + "'");
            }
        std::vector<QualityLevel> levels;
        {
            PathScope p(ctx, "levels");
            // Indexing a const Json needs the key to exist, which the contains check above
            // ensures.
            Codec<std::vector<QualityLevel>>::Read(j["levels"], levels, ctx);
            if (levels.empty()) ctx.Fail("expected at least one level");
            for (size_t i = 0; i < levels.size(); ++i) {
                PathScope at(ctx, i);
                CheckLevel(levels[i], ctx);
            }
        }
        const int last = static_cast<int>(levels.size()) - 1;
        // A file with two levels and no default starts at 1, since 3 is past its end.
        int start = std::min(kDefaultLevel, last);
        if (j.contains("defaultLevel")) {
            PathScope d(ctx, "defaultLevel");
            const Json& v = j["defaultLevel"];
            // Compared as 64-bit before narrowing: 4294967297 would turn into 1 as an int and
            // pass.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > last)
                ctx.Fail("expected a level from 0 to " + std::to_string(last));
            start = v.get<int>();
        }
        // The outputs are assigned only after every check, so a failed read leaves the caller's
        // values alone.
        out = std::move(levels);
        defaultLevel = start;
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool QualitySettings::LoadFromContent(const std::string& contentRoot, std::string& error) {
    const std::string path = contentRoot + "/settings/quality.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return true;  // a folder without one keeps the built-in list
    std::vector<QualityLevel> loaded;
    int defaultLevel = kDefaultLevel;
    if (!ReadLevels(path, loaded, defaultLevel, error)) return false;
    PerWorld& q = WorldContext::Current().Get<PerWorld>();
    q.levels = std::move(loaded);
    // A chosen level 5 becomes 2 when the file has three levels. levelChosen itself is not
    // touched, so an unchosen world follows the default of a later load too.
    MoveToLevel(q, q.levelChosen ? q.level : defaultLevel);
    return true;
}

}  // namespace cs
