/*
 * Keeps two parallel lists, the opponents' team ids and the results, in which the first 0 marks
 * the match to play next. Awake restores both from CloudPrefs or has Reset draw them afresh;
 * LogMatch and ForceNewNextOpponent each change one entry and write both lists back through Save.
 * Wins, losses and matches played are counted from the results on each call, so no separate tally
 * has to be kept in step.
 */
#include "modes/TeamMatchManager.h"

#include <algorithm>

#include "foundation/CloudPrefs.h"
#include "platform/content/Register.h"
#include "players/CharacterManager.h"
#include "players/Team.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchManager)

void TeamMatchManager::Describe(Fields<TeamMatchManager>& f) {
    f.Add("debugForceTeam", &TeamMatchManager::debugForceTeam)
        .Add("opponentsList", &TeamMatchManager::opponentsList)
        .Add("recordList", &TeamMatchManager::recordList);
}

void TeamMatchManager::Awake() {
    // Save writes both lists together, so this one key stands for the whole series.
    if (!CloudPrefs::HasKey("TeamMatchOpponents")) {
        Reset();
        return;
    }
    opponentsList = CloudPrefs::GetIntArray("TeamMatchOpponents");
    recordList = CloudPrefs::GetIntArray("TeamMatchRecord");
    if (opponentsList.size() != kMatches || recordList.size() != kMatches) {
        Log::Info("incorrect counts, resetting");
        Reset();
    } else if (!SavedSeriesFits()) {
        // A saved team the catalogue does not know would name a court that does not exist.
        Log::Warning("Saved team-match series holds unknown teams or results, resetting");
        Reset();
    }
}

bool TeamMatchManager::SavedSeriesFits() const {
    CharacterManager* catalogue = CharacterManager::Exists() ? CharacterManager::i() : nullptr;
    for (int r : recordList)
        if (r < -1 || r > 1) return false;
    // Without the catalogue the ids cannot be checked, and the series is accepted on its sizes and
    // results alone.
    if (!catalogue) return true;
    return std::all_of(opponentsList.begin(), opponentsList.end(),
                       [catalogue](int id) { return catalogue->TeamForID(id) != nullptr; });
}

int TeamMatchManager::SelectedTeam() {
    CharacterManager* catalogue = CharacterManager::Exists() ? CharacterManager::i() : nullptr;
    if (!catalogue) return -1;
    const Team* own = catalogue->TeamForCharID(catalogue->SelectedCharacterID());
    return own ? own->id : -1;
}

void TeamMatchManager::Save() const {
    CloudPrefs::SetIntArray("TeamMatchOpponents", opponentsList);
    CloudPrefs::SetIntArray("TeamMatchRecord", recordList);
}

void TeamMatchManager::Reset() {
    CharacterManager* catalogue = CharacterManager::Exists() ? CharacterManager::i() : nullptr;
    // With no catalogue the opponents are left empty beside five zeros. NextOpponent then gives
    // -1, and the size check in Awake rejects the saved lists at the next start, so the draw is
    // tried again.
    opponentsList = catalogue ? catalogue->GetRandomTeams(SelectedTeam()) : std::vector<int>{};
    recordList.assign(kMatches, 0);
    Save();
}

bool TeamMatchManager::RecordHasFive() const {
    if (recordList.size() == kMatches) return true;
    Log::Info("recordList is not equal to 5");
    return false;
}

void TeamMatchManager::LogMatch(bool won) {
    // Fills only the first 0: a win logged on {1, -1, 0, 0, 0} gives {1, -1, 1, 0, 0}. When no 0
    // is left, nothing is changed or saved.
    for (int& r : recordList) {
        if (r != 0) continue;
        r = won ? 1 : -1;
        Save();
        return;
    }
    Log::Info("Error, all matches have been played!");
}

int TeamMatchManager::NextOpponent() {
    // A record of the wrong length is replaced here, so this query can write the save; the count
    // methods merely answer 0 in that case.
    if (!RecordHasFive()) Reset();
    if (debugForceTeam != -1) return debugForceTeam;
    for (size_t i = 0; i < recordList.size(); ++i)
        if (recordList[i] == 0) return i < opponentsList.size() ? opponentsList[i] : -1;
    Log::Info("No more opponents");
    return -1;
}

void TeamMatchManager::ForceNewNextOpponent() {
    if (!RecordHasFive() || debugForceTeam != -1) return;
    CharacterManager* catalogue = CharacterManager::Exists() ? CharacterManager::i() : nullptr;
    for (size_t i = 0; i < recordList.size(); ++i) {
        if (recordList[i] != 0) continue;
        if (!catalogue || i >= opponentsList.size()) return;
        // The whole list is excluded, the team being replaced included, so that the draw is told
        // not to return it. The flag passed below is true only for index 4, the last match.
        std::vector<int> excluded = opponentsList;
        excluded.push_back(SelectedTeam());
        opponentsList[i] = catalogue->GenerateRandomTeam(excluded, i == kMatches - 1);
        // Saved at once: the court scene the match is played in reads the series from the save.
        Save();
        return;
    }
    Log::Info("No more opponents");
}

int TeamMatchManager::GetWins() const {
    if (!RecordHasFive()) return 0;
    return static_cast<int>(std::count(recordList.begin(), recordList.end(), 1));
}

int TeamMatchManager::GetLosses() const {
    if (!RecordHasFive()) return 0;
    return static_cast<int>(std::count(recordList.begin(), recordList.end(), -1));
}

int TeamMatchManager::GetMatchesPlayed() const {
    if (!RecordHasFive()) return 0;
    return static_cast<int>(std::count_if(recordList.begin(), recordList.end(), [](int r) { return r != 0; }));
}

int TeamMatchManager::BestWinRecord() { return CloudPrefs::GetIntX("TeamMatchBestRecord", 0); }

GameDifficulty TeamMatchManager::DifficultyForMatch(int match) {
    // Matches count from 0 here: 0 is Easy, 1 to 3 are Medium, and 4, the last of the five, is
    // Hard.
    if (match <= 0) return GameDifficulty::Easy;
    if (match <= 3) return GameDifficulty::Medium;
    return GameDifficulty::Hard;
}

}  // namespace cs
