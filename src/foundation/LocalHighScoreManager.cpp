/*
 * Keeps ranked score lists per board in memory and mirrors them to player preferences. Awake fills
 * localScoresDict from the saved slots, so it must run before scores are reported; ReportScore and
 * UpdateScoreName change those lists and write them back through SaveAll. GetScore and
 * GetScoreName read saved slot 0 instead of the lists, which works because lists are saved best
 * first. The most recent score lives only in memory and is dropped when a scene loads while the
 * component is enabled.
 */
#include "foundation/LocalHighScoreManager.h"

#include <algorithm>

#include "foundation/CheckedPrefs.h"
#include "platform/content/Register.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

CS_REGISTER_COMPONENT(LocalHighScoreManager)

namespace {
// Builds keys such as "LocalScore-HOTSPOTS_SCORE0Name". Saved tables are found by this exact form,
// so changing it would orphan them.
std::string SlotKey(const std::string& board, int slot, const char* field) {
    return "LocalScore-" + board + std::to_string(slot) + field;
}
}  // namespace

void LocalHighScoreManager::Describe(Fields<LocalHighScoreManager>& f) {
    f.Add("defaultName", &LocalHighScoreManager::defaultName)
        .Add("leaderboardNames", &LocalHighScoreManager::leaderboardNames);
}

void LocalHighScoreManager::Awake() {
    for (const std::string& board : leaderboardNames) {
        // Indexing creates the board even when nothing is saved, which lets Board find it later;
        // clearing keeps a repeated load from doubling the entries.
        std::vector<LocalScore>& list = localScoresDict[board];
        list.clear();
        for (int i = 0; i < kMaxEntries; ++i) {
            const std::string nameKey = SlotKey(board, i, "Name");
            // The Name key alone marks a slot as used; a gap is skipped and later slots move up in
            // the list.
            if (!PlayerPrefs::HasKey(nameKey)) continue;
            const std::string metaKey = SlotKey(board, i, "Metadata");
            list.emplace_back(CheckedPrefs::GetString(nameKey), CheckedPrefs::GetInt(SlotKey(board, i, "Score")),
                              PlayerPrefs::HasKey(metaKey) ? CheckedPrefs::GetString(metaKey) : std::string());
        }
    }
    // A name saved by UpdateScoreName takes precedence over the one from content.
    if (PlayerPrefs::HasKey("DefaultName")) defaultName = CheckedPrefs::GetString("DefaultName");
}

void LocalHighScoreManager::OnEnable() {
    // The callback captures this, so OnDisable has to drop the subscription.
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) {
        mostRecentScore.reset();
        mostRecentScoreLeaderboard.clear();
    });
}

void LocalHighScoreManager::OnDisable() { sceneLoaded_.Reset(); }

std::vector<LocalScore>* LocalHighScoreManager::Board(const std::string& leaderboardName, const char* caller) {
    auto it = localScoresDict.find(leaderboardName);
    if (it != localScoresDict.end()) return &it->second;
    Log::Error(std::string(caller) + ": no local score board named " + leaderboardName);
    return nullptr;
}

void LocalHighScoreManager::ReportScore(const std::string& name, int score, const std::string& metadata,
                                        const std::string& leaderboardName) {
    ReportScore(LocalScore(name, score, metadata), leaderboardName);
}

void LocalHighScoreManager::ReportScore(const LocalScore& entry, const std::string& leaderboardName) {
    std::vector<LocalScore>* list = Board(leaderboardName, "ReportScore");
    // An unknown board leaves the previous result and the most recent score untouched.
    if (!list) return;
    lastScoreWasHighScore = false;
    const bool tie = std::any_of(list->begin(), list->end(), [&](const LocalScore& s) { return s.score == entry.score; });
    // The last entry is the lowest only because the list stays sorted, and the size test comes
    // first so back() never runs on an empty list. With 50, 40, 30, 20 stored, 10 is refused,
    // while 35 goes in and 20 falls off.
    const bool belowFullBoard = list->size() >= kMaxEntries && entry.score < list->back().score;
    if (!tie && !belowFullBoard) {
        list->push_back(entry);
        std::stable_sort(list->begin(), list->end(), [](const LocalScore& a, const LocalScore& b) { return a.score > b.score; });
        if (list->size() > kMaxEntries) list->resize(kMaxEntries);
        // True for any score that made the board, not just for a new best.
        lastScoreWasHighScore = true;
        SaveAll();
    }
    // Refused scores are remembered too.
    mostRecentScore = entry;
    mostRecentScoreLeaderboard = leaderboardName;
}

bool LocalHighScoreManager::ScoreIsHighScore(int s, const std::string& leaderboard) const {
    // A board with nothing saved counts as 0, so a score of 0 passes there and a negative one does
    // not.
    return s >= GetScore(leaderboard);
}

int LocalHighScoreManager::GetScore(const std::string& leaderboardName) const {
    const std::string key = SlotKey(leaderboardName, 0, "Score");
    return PlayerPrefs::HasKey(key) ? CheckedPrefs::GetInt(key) : 0;
}

std::string LocalHighScoreManager::GetScoreName(const std::string& leaderboardName) const {
    const std::string key = SlotKey(leaderboardName, 0, "Name");
    return PlayerPrefs::HasKey(key) ? CheckedPrefs::GetString(key) : std::string("NoName");
}

void LocalHighScoreManager::UpdateScoreName(const std::string& name, int score, const std::string& leaderboardName) {
    std::vector<LocalScore>* list = Board(leaderboardName, "UpdateScoreName");
    if (!list) return;
    // ReportScore refuses ties, so the score is enough to pick out an entry.
    auto it = std::find_if(list->begin(), list->end(), [&](const LocalScore& s) { return s.score == score; });
    if (it == list->end()) {
        Log::Error("Didn't find match for score: " + std::to_string(score) + " " + leaderboardName);
        return;
    }
    it->name = name;
    defaultName = name;
    // Opened before the first write so that it spans both the default name and the table.
    PlayerPrefs::Batch batch;
    CheckedPrefs::SetString("DefaultName", name);
    SaveAll();
}

void LocalHighScoreManager::SaveAll() const {
    PlayerPrefs::Batch batch;  // the whole table lands at once
    for (const std::string& board : leaderboardNames) {
        auto it = localScoresDict.find(board);
        if (it == localScoresDict.end()) continue;
        // List order becomes slot order, which puts the best score in slot 0 for GetScore.
        for (size_t i = 0; i < it->second.size(); ++i) {
            const LocalScore& s = it->second[i];
            const int slot = static_cast<int>(i);
            CheckedPrefs::SetString(SlotKey(board, slot, "Name"), s.name);
            CheckedPrefs::SetInt(SlotKey(board, slot, "Score"), s.score);
            CheckedPrefs::SetString(SlotKey(board, slot, "Metadata"), s.metadata);
        }
    }
}

}  // namespace cs
