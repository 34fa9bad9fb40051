#include "support/CrawlInvariants.h"

#include <algorithm>
#include <set>
#include <utility>

#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "players/Controller.h"
#include "support/Crawler.h"
#include "ui/Dialog.h"
#include "ui/UIScreen.h"

namespace cs::test {

void CrawlJudge::Checked() { crawler_.Checked(invariant_); }
void CrawlJudge::Fail(const std::string& detail, const std::string& subject) { crawler_.Fail(invariant_, detail, subject); }
TestWorld& CrawlJudge::world() { return crawler_.world(); }
CrawlMemory& CrawlJudge::memory() { return crawler_.memory(); }
CrawlVisits& CrawlJudge::visits() { return crawler_.visits(); }

namespace {

/// A game on and not paused is playable: the controls show and the main player gets a ball.
constexpr float kBallWithin = 60.0f;

void NoErrorLine(CrawlJudge& judge, const CrawlStep&) {
    judge.Checked();
    ReadTheLog(judge);
}

// Only the main menu's back key leaves the game.
void OnlyTheMainMenusBackKeyQuits(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.quit) return;
    judge.Checked();
    if (step.action.kind != CrawlAction::Kind::Back || !step.before.atMainMenu)
        judge.Fail(step.action.Name() + " quit the game at \"" + step.before.signature + "\"");
}

// A shown, enabled button does something a player sees, or hears beyond the interface's own click.
void NoDeadButton(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.Click() || !step.action.Settled() || !step.fromRest || !step.deed.pressed || step.modal.up || step.chosen)
        return;
    judge.Checked();
    if (step.deed.heard.empty() && step.before.SameToAPlayer(step.after) && step.deed.glance == step.before.shown)
        judge.Fail(step.action.button + " changes nothing", step.action.button);
}

// While a modal panel is up a click outside its own buttons moves nothing behind it.
void ModalMeansModal(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.Click() || !step.action.Settled() || !step.modal.up || step.inModal) return;
    judge.Checked();
    const CrawlSnapshot &before = step.before, &after = step.after;
    if (!before.SameBehind(after))
        judge.Fail(step.action.button + " acted behind the panel: \"" + before.behind + "\" coins " +
                       std::to_string(before.coins) + " " + before.selection + " -> \"" + after.behind + "\" coins " +
                       std::to_string(after.coins) + " " + after.selection,
                   before.signature);
}

// A purchase takes the price of, and unlocks, exactly what its question named.
void AConfirmationDoesWhatItNames(CrawlJudge& judge, const CrawlStep& step) {
    std::unique_ptr<CrawlQuestion>& question = judge.memory().question;
    if (question && step.inModal && LastName(step.action.button) == "Button 1" && step.action.Settled()) {
        judge.Checked();
        // Items of the named item's kind only: a team brings its players' shoes along.
        const std::string kind = question->item.substr(0, question->item.find(':') + 1);
        std::vector<std::string> gained;
        for (const std::string& u : step.after.unlocked)
            if (!question->unlocked.count(u) && u.rfind(kind, 0) == 0) gained.push_back(u);
        const int spent = question->coins - step.after.coins;
        if (gained != std::vector<std::string>{question->item} || spent != question->price) {
            std::string got;
            for (const std::string& g : gained) got += g + " ";
            judge.Fail("\"" + question->body + "\" asked about " + question->item + " for " + std::to_string(question->price) +
                       "; unlocked [" + got + "] for " + std::to_string(spent));
        }
        question.reset();
    }
    // The question up now, for the step that answers it.
    judge.world().In([&] {
        Dialog* d = ShownDialog();
        const std::string body = BodyOf(d);
        if (!d)
            question.reset();
        else if (!question && body.rfind("Would you like to", 0) == 0 && PriceIn(body) >= 0)
            question = std::make_unique<CrawlQuestion>(CrawlQuestion{body, SelectedItem(), PriceIn(body), Coins(), Unlocked()});
    });
}

// A game on and not paused shows its controls, and the main player gets a ball within a minute of
// play (over every stretch of one game: a tutorial teaches the stick before it hands a ball).
void AGameOnIsPlayable(CrawlJudge& judge, const CrawlStep& step) {
    const CrawlDeed& deed = step.deed;
    if (step.action.kind == CrawlAction::Kind::PlayOn) {
        if (deed.played >= 3.0f && !deed.controlsShown)
            judge.Fail(deed.gameType + ": no controls shown in " + std::to_string(static_cast<int>(deed.played)) +
                       " s of play");
        float& without = judge.memory().playedWithoutBall;
        without = deed.ballHeld ? 0.0f : without + deed.played;
        if (without >= kBallWithin)
            judge.Fail(deed.gameType + ": the main player held no ball in " + std::to_string(static_cast<int>(without)) +
                           " s of play",
                       "no ball " + deed.gameType);
    }
    if (!step.action.Settled()) return;
    judge.world().In([&] {
        // The tutorial brings its controls in itself, one lesson after another.
        if (!InPlay() || ShownDialog() || TipWaiting() || GameState::TutorialGame()) return;
        judge.Checked();
        Controller* c = LiveSingleton<Controller>();
        if (!c || !c->Visible())
            judge.Fail(NameOf(GameState::i()->GameType) + ": the game is on and no controls show");
    });
}

// Whenever the main menu shows, what a fresh start shows stands on the title court and nothing more.
void NothingLeftOnTheTitleCourt(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.action.Settled() || !step.after.atMainMenu) return;
    judge.Checked();
    const std::string court = judge.world().In(Court);
    if (court != judge.memory().cleanCourt)
        judge.Fail("left: " + court + " (a fresh title: " + judge.memory().cleanCourt + ")", "court");
}

/// The title's menu screens shown, when the title's menus are what shows.
bool TitleMenusShown(std::vector<std::string>& shown, TitleManager*& title) {
    title = LiveSingleton<TitleManager>();
    if (!title || LiveManager() || ShownDialog() || RewardShown()) return false;
    for (UIScreen* s : FindObjectsOfType<UIScreen>())
        if (s->Visible() && PathOf(s->transform()).rfind("Menus/", 0) == 0) shown.push_back(PathOf(s->transform()));
    return true;
}

// The main menu shows alone, with no other menu beside it.
void TheMainMenuStandsAlone(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.action.Settled()) return;
    judge.world().In([&] {
        std::vector<std::string> shown;
        TitleManager* title = nullptr;
        if (!TitleMenusShown(shown, title)) return;
        const GameObject* main = GameObject::Find("3D Menus/Main");
        const UIScreen* mainMenu = main ? main->GetComponent<UIScreen>() : nullptr;
        if (title->state != MenuState::Main || !mainMenu || !mainMenu->Visible()) return;
        judge.Checked();
        if (!shown.empty()) judge.Fail("the main menu shows under " + shown.front(), shown.front());
    });
}

// A menu other than the main one offers the back button.
void AMenuOffersAWayBack(CrawlJudge& judge, const CrawlStep& step) {
    if (!step.action.Settled()) return;
    judge.world().In([&] {
        std::vector<std::string> shown;
        TitleManager* title = nullptr;
        if (!TitleMenusShown(shown, title) || title->state == MenuState::Main || shown.empty()) return;
        judge.Checked();
        const GameObject* back = title->backButton.get();
        if (!back || !back->activeInHierarchy()) judge.Fail(shown.front() + " shows with no back button", shown.front());
    });
}

// A place the crawl stands at again shows, enables, runs and plays what it did at the first visit.
void ASecondVisitShowsWhatTheFirstDid(CrawlJudge& judge, const CrawlStep& step) {
    // A game is judged again as it starts: the step that started it, when it settled.
    const bool justStarted = std::exchange(judge.memory().gameJustStarted, false);
    if (!step.action.Settled()) return;
    // From the last state at rest: a step inside a screen change is part of the way there.
    const std::string cameFrom = step.restedSignature != step.after.signature ? step.restedAt : "";
    const std::string key = judge.world().In([&] { return VisitKey(cameFrom, justStarted); });
    if (key.empty()) return;
    // A game's end is judged by its screens, and so is an online game: the court shows what the play
    // left there (or both players' play).
    const bool screenOnly = key.find(" over") != std::string::npos || key.find("the opponent") != std::string::npos;
    CrawlVisits& visits = judge.visits();
    const auto first = visits.first.find(key);
    if (first == visits.first.end()) {
        visits.first.emplace(key, VisitPrint::Take(judge.world(), screenOnly));
        return;
    }
    judge.Checked();
    // What differs at a glance is looked at again a second later: a pop-in still running is no fault.
    std::set<std::string> aside;
    if (VisitPrint::Glance(judge.world(), screenOnly).Against(first->second, visits.setAside, aside).empty()) return;
    if (const std::string differs =
            VisitPrint::Take(judge.world(), screenOnly).Against(first->second, visits.setAside, visits.setAsideSeen);
        !differs.empty())
        judge.Fail(key + ": " + differs, key);
}

}  // namespace

void ReadTheLog(CrawlJudge& judge) {
    const auto& lines = judge.world().log().lines();
    for (size_t& seen = judge.memory().logSeen; seen < lines.size(); ++seen) {
        const auto& line = lines[seen];
        const bool listed = line.text.find("Couldn't find") != std::string::npos ||
                            line.text.find("has no receiver") != std::string::npos ||
                            line.text.find("exactly one") != std::string::npos;
        if (line.level != LogLevel::Info || listed) judge.Fail(line.text);
    }
}

const std::vector<CrawlInvariant>& StepInvariants() {
    static const std::vector<CrawlInvariant> list = {
        {"no error line in the log", NoErrorLine},
        {"only the main menu's back key quits", OnlyTheMainMenusBackKeyQuits},
        {"no dead button", NoDeadButton},
        {"modal means modal", ModalMeansModal},
        {"a confirmation does what it names", AConfirmationDoesWhatItNames},
        {"a game on is playable", AGameOnIsPlayable},
        {"nothing left on the title court", NothingLeftOnTheTitleCourt},
        {"the main menu stands alone", TheMainMenuStandsAlone},
        {"a menu offers a way back", AMenuOffersAWayBack},
        {"a second visit shows what the first did", ASecondVisitShowsWhatTheFirstDid},
    };
    return list;
}

}  // namespace cs::test
