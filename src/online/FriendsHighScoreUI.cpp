/*
 * Finds the friends' score screen for its callers: i() returns the enabled instance, or else
 * searches the scene and remembers what it found.
 */
#include "online/FriendsHighScoreUI.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(FriendsHighScoreUI)

void FriendsHighScoreUI::Describe(Fields<FriendsHighScoreUI>& f) {
    f.Add("scoreEntries", &FriendsHighScoreUI::scoreEntries);
}

void FriendsHighScoreUI::OnDisable() {
    // Cleared only by its holder, so disabling one screen does not drop another that registered
    // later.
    if (instance.get() == this) instance = nullptr;
}

FriendsHighScoreUI* FriendsHighScoreUI::i() {
    if (FriendsHighScoreUI* live = instance.get()) return live;
    if (FriendsHighScoreUI* found = FindObjectOfType<FriendsHighScoreUI>()) {
        instance = found;
        return found;
    }
    Log::Error("Error: There needs to be exactly one HighScoresScreen in the scene.");
    return nullptr;
}

}  // namespace cs
