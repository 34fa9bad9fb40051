/*
 * Keeps the catalogue of characters, teams, shoes, balls and dunks together with what the user has
 * selected and unlocked. Awake has to run before the queries are useful: it indexes the player
 * templates by id, flattens the teams into playerIDs and loads the saved choices. Setters and
 * unlocks change the list in memory and write it to CloudPrefs in the same call. Saved ids are
 * checked against the catalogue when they are read, not when they are loaded. The unlocked lists
 * then steer what the Visible lists show and what the reward and random draws can pick.
 */
#include "players/CharacterManager.h"

#include <algorithm>

#include "foundation/CloudPrefs.h"
#include "modes/TutorialManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/Texture.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(CharacterManager)

namespace {

// GetRandomTeams takes four different ids from this list after removing one that may be ignored,
// so it must keep at least five entries; the special list needs at least two for the same reason.
constexpr int kRegularTeams[] = {1000, 1001, 1002, 1006, 1007, 1003, 1004, 1005};
constexpr int kSpecialTeams[] = {1100, 1101, 1102, 1103};

// The list must not be empty: the integer Range leaves out its upper bound, so a list of 3 gives
// index 0 to 2, but an empty one has no valid index. The result refers into the list and must be
// copied before the list goes.
template <class T>
const T& RandomEntry(const std::vector<T>& list) {
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// One of the ids that pass `known`, drawn as RandomEntry draws from their list; 1000 when none does.
template <class Known>
int RandomMatching(const std::vector<int>& ids, Known known) {
    const int count = static_cast<int>(std::count_if(ids.begin(), ids.end(), known));
    if (count == 0) return 1000;
    int pick = Random::Range(0, count);
    // Walks to the drawn match without building a list. With ids 1000, 1005 and 1009, of which
    // 1005 is not known, the count is 2, and a pick of 1 passes over 1000 and returns 1009. The
    // test of known(id) has to come first, so that pick drops only on ids that count.
    for (int id : ids)
        if (known(id) && pick-- == 0) return id;
    return 1000;
}

// Shared by teams, shoes, balls and dunks; the member pointer says which unlock check applies.
// Ordinary rows are always kept, rare ones only once unlocked. The stable sort leaves rows with
// the same displayID in catalogue order, so tiles do not change places between calls.
template <class Row>
std::vector<Row> SortedVisible(const std::vector<Row>& rows, bool (CharacterManager::*unlocked)(int) const,
                               const CharacterManager& cm) {
    std::vector<Row> out;
    for (const Row& r : rows)
        if (!r.rareItem || (cm.*unlocked)(r.id)) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.displayID < b.displayID; });
    return out;
}

}  // namespace

// Only catalogue data and tuning are described here. The selections and unlocked lists come from
// CloudPrefs in Awake.
void CharacterManager::Describe(Fields<CharacterManager>& f) {
    f.Add("playerPrefabs", &CharacterManager::playerPrefabs)
        .Add("teams", &CharacterManager::teams)
        .Add("shoes", &CharacterManager::shoes)
        .Add("balls", &CharacterManager::balls)
        .Add("dunks", &CharacterManager::dunks)
        .Add("dunkJumpClip", &CharacterManager::dunkJumpClip)
        .Add("stunCrumb", &CharacterManager::stunCrumb)
        .Add("slowMoCrumb", &CharacterManager::slowMoCrumb)
        .Add("speedRange", &CharacterManager::speedRange)
        .Add("shootingAccuracyRange", &CharacterManager::shootingAccuracyRange)
        .Add("dunkPowerIncreaseCurve", &CharacterManager::dunkPowerIncreaseCurve)
        .Add("levelingDifficultyCurve", &CharacterManager::levelingDifficultyCurve);
}

void CharacterManager::Awake() {
    selectedCharacterID = CloudPrefs::GetIntX("SelectedCharacter", kDefaultCharacter);
    selectedBallID = CloudPrefs::GetIntX("SelectedBall", 1000);

    playerPrefabDict.clear();
    for (const Ref<GameObject>& tmpl : playerPrefabs) {
        Player* p = tmpl ? tmpl->GetComponent<Player>() : nullptr;
        if (!p) continue;
        auto it = std::find_if(playerPrefabDict.begin(), playerPrefabDict.end(),
                               [&](const auto& e) { return e.first == p->id; });
        // When two templates carry the same id, the later one replaces the earlier in its place,
        // so each id has a single entry.
        if (it != playerPrefabDict.end())
            it->second = tmpl;
        else
            playerPrefabDict.emplace_back(p->id, tmpl);
    }

    // Without a saved map nobody has an entry, and ShoesOnCharacter then gives each character the
    // pair with its own id.
    shoesDict = CloudPrefs::HasKey("ShoesDict") ? DictionaryToString::ParseAsIntInt(CloudPrefs::GetString("ShoesDict", ""))
                                                : IntDict{};

    playerIDs.clear();
    for (const Team& t : teams) {
        // Looked up before this team's own ids go in, so it reports players that an earlier team
        // already holds. They are still appended, and such a player then comes up twice as often
        // in RandomCharacterID.
        if (Contains(playerIDs, t.Player(0)) || Contains(playerIDs, t.Player(1)))
            Log::Warning("Duplicate player on team: " + std::to_string(t.id));
        for (int c : t.players) playerIDs.push_back(c);
    }

    unlockedTeams = CloudPrefs::GetIntArray("UnlockedTeams");
    unlockedShoes = CloudPrefs::GetIntArray("UnlockedShoes");
    unlockedBalls = CloudPrefs::GetIntArray("UnlockedBalls");
    unlockedDunks = CloudPrefs::GetIntArray("UnlockedDunks");
    // Always owned; written out with the next unlock of the same kind.
    auto ensure = [](std::vector<int>& list, int id) {
        if (!Contains(list, id)) list.push_back(id);
    };
    // Has to follow the loading of the templates and of every saved list, which it compares with
    // the catalogue. Running it ahead of the ensure calls means it reports only ids that were
    // really saved, not the defaults added below.
    ReportUnknownSaved();
    ensure(unlockedTeams, 1000);
    ensure(unlockedShoes, 1000);
    ensure(unlockedShoes, 1001);
    ensure(unlockedBalls, 1000);
    ensure(unlockedDunks, 1000);
}

namespace {
/// Whether a catalogue list holds an item with that id (an empty catalogue checks nothing).
template <class List>
bool Lists(const List& items, int id) {
    return items.empty() || std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
}
template <class List>
void ReportUnlisted(const std::vector<int>& saved, const List& items, const char* key) {
    if (std::any_of(saved.begin(), saved.end(), [&](int id) { return !Lists(items, id); }))
        Log::Warning(std::string("Unknown ids kept in ") + key);
}
}  // namespace

// With no templates every id counts as known, as Lists does for an empty catalogue, so a saved
// choice is not replaced just because there is nothing to compare it with.
bool CharacterManager::KnownCharacter(int id) const {
    return playerPrefabDict.empty() ||
           std::any_of(playerPrefabDict.begin(), playerPrefabDict.end(), [id](const auto& e) { return e.first == id; });
}
bool CharacterManager::KnownBall(int id) const { return Lists(balls, id); }
bool CharacterManager::KnownShoes(int id) const { return Lists(shoes, id); }

// A content update may drop an item and a later one list it again: what the player saved is kept
// as saved, and what the catalogue does not list reads as the default or is left out.
void CharacterManager::ReportUnknownSaved() const {
    if (!KnownCharacter(selectedCharacterID))
        Log::Warning("Unknown saved character: " + std::to_string(selectedCharacterID));
    if (!KnownBall(selectedBallID)) Log::Warning("Unknown saved ball: " + std::to_string(selectedBallID));
    if (std::any_of(shoesDict.pairs.begin(), shoesDict.pairs.end(), [this](const auto& e) { return !KnownShoes(e.second); }))
        Log::Warning("Unknown ids kept in ShoesDict");
    ReportUnlisted(unlockedTeams, teams, "UnlockedTeams");
    ReportUnlisted(unlockedShoes, shoes, "UnlockedShoes");
    ReportUnlisted(unlockedBalls, balls, "UnlockedBalls");
    ReportUnlisted(unlockedDunks, dunks, "UnlockedDunks");
}

bool CharacterManager::Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Saves the list even when the id was already in it. That is how the always-owned ids, which Awake
// adds only in memory, reach storage.
void CharacterManager::UnlockInto(std::vector<int>& list, int id, const char* key) {
    if (!Contains(list, id)) list.push_back(id);
    CloudPrefs::SetIntArray(key, list);
}

// ------------------------------------------------------------------ selections and templates

int CharacterManager::SelectedCharacterID() const {
    return KnownCharacter(selectedCharacterID) ? selectedCharacterID : kDefaultCharacter;
}

int CharacterManager::SelectedBallID() const { return KnownBall(selectedBallID) ? selectedBallID : 1000; }

void CharacterManager::SetSelectedCharacterID(int id) {
    CloudPrefs::SetIntX("SelectedCharacter", id);
    selectedCharacterID = id;
}

void CharacterManager::SetSelectedBallID(int id) {
    CloudPrefs::SetIntX("SelectedBall", id);
    selectedBallID = id;
}

// Falls back to the default character when the id has no live template, so the object returned may
// carry another id than the one asked for. It is null only when the default has no template
// either.
GameObject* CharacterManager::PlayerPrefab(int id) const {
    for (const auto& [key, tmpl] : playerPrefabDict)
        if (key == id && tmpl) return tmpl.get();
    Log::Warning("Player Prefab List doesn't include: Player " + std::to_string(id));
    for (const auto& [key, tmpl] : playerPrefabDict)
        if (key == kDefaultCharacter && tmpl) return tmpl.get();
    return nullptr;
}

Player* CharacterManager::InstantiatePlayer() { return InstantiatePlayer(SelectedCharacterID()); }

Player* CharacterManager::InstantiatePlayer(int id) {
    GameObject* tmpl = PlayerPrefab(id);
    if (!tmpl) return nullptr;
    // The shoes must belong to the character that really appears, which may be the default
    // standing in for an unknown id. The component is there because Awake keeps only templates
    // that have a Player.
    const int actualID = tmpl->GetComponent<Player>()->id;
    return InstantiatePlayer(actualID, ShoesOnCharacter(actualID).id);
}

Player* CharacterManager::InstantiatePlayer(int id, int shoesID) {
    GameObject* tmpl = PlayerPrefab(id);
    if (!tmpl) return nullptr;
    Player* p = Instantiate<Player>(tmpl);
    if (p) GetShoesTexture(p, nullptr, shoesID);
    return p;
}

Shoes CharacterManager::ShoesOnCharacter(int id) const {
    const int* worn = shoesDict.Find(id);
    // A character's own pair shares its id: character 1003 with no saved entry, or with one the
    // catalogue no longer lists, gets shoes 1003.
    return ShoesForID(worn && KnownShoes(*worn) ? *worn : id);
}

void CharacterManager::GetShoesTexture(Player* player, std::shared_ptr<Texture>, int shoesID) const {
    if (!player) return;
    std::string error;
    auto tex = Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(shoesID) + ".png", error);
    // If the image does not load, the player keeps the shoes it already has.
    if (tex) player->SetShoesTexture(tex);
}

void CharacterManager::SetCharacterShoes(int charID, int shoesID) {
    // An existing entry is overwritten in place, so a character never has two pairs in the saved
    // text.
    if (int* worn = shoesDict.Find(charID))
        *worn = shoesID;
    else
        shoesDict.Add(charID, shoesID);
    CloudPrefs::SetString("ShoesDict", DictionaryToString::ToString(shoesDict));
}

// ------------------------------------------------------------------ characters and teams

int CharacterManager::RandomCharacterID(int avoidCharacterID) const {
    // The teammate is left out too, so with teams (1, 2) and (3, 4), avoiding 1 leaves 3 and 4.
    // For an id on no team the partner is -1 and a warning is logged.
    const int partner = OtherCharForID(avoidCharacterID);
    std::vector<int> candidates;
    for (int id : playerIDs)
        if (id != avoidCharacterID && id != partner) candidates.push_back(id);
    // With nobody left to draw, the default character stands in rather than an index into nothing.
    if (candidates.empty()) {
        Log::Warning("No character to choose besides: " + std::to_string(avoidCharacterID));
        return kDefaultCharacter;
    }
    return RandomEntry(candidates);
}

int CharacterManager::OtherCharForID(int id) const {
    for (const Team& t : teams) {
        if (t.Player(0) == id) return t.Player(1);
        if (t.Player(1) == id) return t.Player(0);
    }
    Log::Warning("Didn't find other char for id: " + std::to_string(id));
    return -1;
}

int CharacterManager::MainCharForID(int id) const {
    for (const Team& t : teams)
        if (t.Holds(id)) return t.Player(0);
    Log::Warning("Didn't find main char for id: " + std::to_string(id));
    return -1;
}

const Team* CharacterManager::TeamForCharID(int id) const {
    for (const Team& t : teams)
        if (t.Holds(id)) return &t;
    Log::Warning("Couldn't find team for char id: " + std::to_string(id));
    return nullptr;
}

const Team* CharacterManager::TeamForID(int id) const {
    for (const Team& t : teams)
        if (t.id == id) return &t;
    Log::Warning("Couldn't find team for id: " + std::to_string(id));
    return nullptr;
}

int CharacterManager::NextCharacterID(int id) const {
    if (playerIDs.empty()) return id;
    auto it = std::find(playerIDs.begin(), playerIDs.end(), id);
    // Stepping past the last id wraps to the first, and so does an id that is not in the list. The
    // check for end() has to come first, because it + 1 is not valid there.
    if (it == playerIDs.end() || it + 1 == playerIDs.end()) return playerIDs.front();
    return *(it + 1);
}

int CharacterManager::PreviousCharacterID(int id) const {
    if (playerIDs.empty()) return id;
    auto it = std::find(playerIDs.begin(), playerIDs.end(), id);
    // The mirror of NextCharacterID: both the first id and an unlisted one lead to the last.
    if (it == playerIDs.end() || it == playerIDs.begin()) return playerIDs.back();
    return *(it - 1);
}

// Characters have no unlock of their own; one counts as unlocked when a team in unlockedTeams
// holds it. A saved team id that the catalogue does not list matches nothing.
bool CharacterManager::PlayerUnlocked(int id) const {
    for (int teamID : unlockedTeams)
        for (const Team& t : teams)
            if (t.id == teamID && t.Holds(id)) return true;
    return false;
}

void CharacterManager::UnlockTeam(int id) {
    // Owning a team brings its players' own shoes with it, since those pairs use the character
    // ids. Each pair is saved by UnlockShoes before the team list is written at the end. An id the
    // catalogue does not list is still stored, but unlocks no shoes.
    if (!Contains(unlockedTeams, id)) unlockedTeams.push_back(id);
    for (const Team& t : teams)
        if (t.id == id)
            for (int c : t.players) UnlockShoes(c);
    CloudPrefs::SetIntArray("UnlockedTeams", unlockedTeams);
}

std::vector<Team> CharacterManager::VisibleTeams() const {
    return SortedVisible(teams, &CharacterManager::TeamUnlocked, *this);
}

// ------------------------------------------------------------------ shoes, balls and dunks

void CharacterManager::UnlockShoes(int id) { UnlockInto(unlockedShoes, id, "UnlockedShoes"); }
void CharacterManager::UnlockBall(int id) { UnlockInto(unlockedBalls, id, "UnlockedBalls"); }
void CharacterManager::UnlockDunk(int id) { UnlockInto(unlockedDunks, id, "UnlockedDunks"); }

// Unlike the ball and dunk lookups this returns a copy and cannot fail: an unlisted id gives
// default shoes that carry that id, without a warning.
Shoes CharacterManager::ShoesForID(int id) const {
    for (const Shoes& s : shoes)
        if (s.id == id) return s;
    Shoes fallback;
    fallback.id = id;
    return fallback;
}

// The pointer refers into the balls list, so it holds only until that list changes, and callers
// must expect null for an unlisted id.
const BallItem* CharacterManager::BallForID(int id) const {
    for (const BallItem& b : balls)
        if (b.id == id) return &b;
    Log::Warning("Couldn't find balls for id: " + std::to_string(id));
    return nullptr;
}

const Dunk* CharacterManager::DunkForID(int id) const {
    for (const Dunk& d : dunks)
        if (d.id == id) return &d;
    Log::Warning("Couldn't find dunks for id: " + std::to_string(id));
    return nullptr;
}

// The owned teams' players' shoes first, in team order, then the store's; each pair listed once, so
// one pair never fills two tiles.
std::vector<Shoes> CharacterManager::VisibleShoes() const {
    std::vector<Shoes> out;
    auto add = [&out](const Shoes& s) {
        if (std::none_of(out.begin(), out.end(), [&s](const Shoes& listed) { return listed.id == s.id; })) out.push_back(s);
    };
    for (const Team& t : teams) {
        if (!TeamUnlocked(t.id)) continue;
        add(ShoesForID(t.Player(0)));
        add(ShoesForID(t.Player(1)));
    }
    // Pairs already added for a team keep their earlier place, because add skips an id it has
    // seen.
    for (const Shoes& s : SortedVisible(shoes, &CharacterManager::ShoesUnlocked, *this)) add(s);
    return out;
}

std::vector<BallItem> CharacterManager::VisibleBalls() const {
    return SortedVisible(balls, &CharacterManager::BallUnlocked, *this);
}

std::vector<Dunk> CharacterManager::VisibleDunks() const {
    return SortedVisible(dunks, &CharacterManager::DunkUnlocked, *this);
}

// Draws from the whole catalogue, owned or not, as RandomDunk does; the RandomUnlocked draws stay
// within what the user owns.
int CharacterManager::RandomShoesID() const { return shoes.empty() ? 1000 : RandomEntry(shoes).id; }
int CharacterManager::RandomUnlockedBall() const {
    return RandomMatching(unlockedBalls, [this](int id) { return KnownBall(id); });
}
// Called as a dunk starts in play: it draws among the unlocked dunks without listing them.
int CharacterManager::RandomUnlockedDunk() const {
    return RandomMatching(unlockedDunks, [this](int id) { return Lists(dunks, id); });
}
int CharacterManager::RandomDunk() const { return dunks.empty() ? 1000 : RandomEntry(dunks).id; }

// ------------------------------------------------------------------ rewards and random teams

cs::PossibleReward CharacterManager::PossibleReward(bool multiplayerGame) const {
    using R = cs::PossibleReward;
    std::vector<R> candidates;
    TutorialManager* tutorial = TutorialManager::Exists() ? TutorialManager::i() : nullptr;
    // While the tutorial is active the reward is one of three fixed pairs, even if already owned,
    // and coins are not among the candidates.
    if (tutorial && tutorial->IsActive()) {
        for (int id : {2000, 2001, 2002}) candidates.emplace_back(ScratchRewardType::Shoes, id);
        return RandomEntry(candidates);
    }
    for (const Dunk& d : dunks)
        if (!DunkUnlocked(d.id)) candidates.emplace_back(ScratchRewardType::Dunk, d.id);
    for (const Shoes& s : shoes)
        if (!ShoesUnlocked(s.id)) candidates.emplace_back(ScratchRewardType::Shoes, s.id);
    for (const Team& t : teams)
        if (!TeamUnlocked(t.id)) candidates.emplace_back(ScratchRewardType::Team, t.id);
    // Balls 1016 and 1017 are never given as a reward, even while locked.
    for (const BallItem& b : balls)
        if (!BallUnlocked(b.id) && b.id != 1016 && b.id != 1017) candidates.emplace_back(ScratchRewardType::Ball, b.id);

    int n = static_cast<int>(candidates.size());
    int amounts[3] = {100, 250, 1000};
    if (multiplayerGame) {
        amounts[0] = 50;
        amounts[1] = 100;
        amounts[2] = 250;
        // Doubling the coin entries makes an item rarer in a multiplayer game, on top of the
        // smaller amounts. With 8 locked items the coin entries become 16, 8 and 4, so an item
        // comes up in 8 of 36 draws.
        n *= 2;
    }
    // With everything unlocked there are no item entries, so this gives 10, 5 and 2 coin entries;
    // without it the list would be empty and RandomEntry would have nothing to draw.
    if (n == 0) n = 10;
    // Each larger amount gets about half as many entries as the one before, rounded down. With 8
    // locked items outside multiplayer that is 8, 4 and 2, so 14 of 22 draws give coins. With a
    // single locked item only the smallest amount is added, and the odds are even.
    const int counts[3] = {n, n / 2, n / 4};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < counts[k]; ++j) candidates.emplace_back(ScratchRewardType::Coins, amounts[k]);
    return RandomEntry(candidates);
}

std::vector<int> CharacterManager::GetRandomTeams(int ignoreTeam) const {
    std::vector<int> regular(std::begin(kRegularTeams), std::end(kRegularTeams));
    std::vector<int> special(std::begin(kSpecialTeams), std::end(kSpecialTeams));
    std::erase(regular, ignoreTeam);
    std::erase(special, ignoreTeam);
    std::vector<int> result;
    for (int k = 0; k < 3; ++k) {
        const size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(regular.size())));
        result.push_back(regular[at]);
        // Removing each drawn team keeps the regular ones different from each other. The fourth is
        // drawn after the loop, and the special team always comes last, so callers can rely on
        // five entries in that order.
        regular.erase(regular.begin() + static_cast<long>(at));
    }
    result.push_back(RandomEntry(regular));
    result.push_back(RandomEntry(special));
    return result;
}

int CharacterManager::GenerateRandomTeam(const std::vector<int>& ignoreTeams, bool specialTeam) const {
    const std::vector<int> pool = specialTeam ? std::vector<int>(std::begin(kSpecialTeams), std::end(kSpecialTeams))
                                              : std::vector<int>(std::begin(kRegularTeams), std::end(kRegularTeams));
    int draw = pool.front();
    // Draws again until a team is not ignored. The cap ends the loop when ignoreTeams covers the
    // whole pool; the last draw is then returned although it is ignored, so the caller still gets
    // an id from the pool.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        draw = RandomEntry(pool);
        if (!Contains(ignoreTeams, draw)) return draw;
    }
    Log::Warning("Hit safety in GenerateRandomTeam");
    return draw;
}

}  // namespace cs
