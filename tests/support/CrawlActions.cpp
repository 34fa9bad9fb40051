/*
 * Performs the single steps of a crawl through the menus and games of a running test world. The
 * hands list the actions open at the moment, carry one out by pointer, key, alert answer or robot
 * finger, and return a deed that records what was noticed. Each action ends by settling, which
 * either stops at an exact moment or waits for the next thing a player can press. Actions also
 * convert to text and back, so that a step can be written down and repeated. The click sounds have
 * to be learnt before clicking, or they are reported as heard along with the rest.
 */
#include "support/CrawlActions.h"

#include <algorithm>
#include <sstream>

#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "platform/audio/AudioSource.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "platform/services/ScriptedAlerts.h"
#include "support/CrawlOpponent.h"
#include "support/CrawlView.h"
#include "support/Pointer.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs::test {

// Parse reads this text back, so the wording and the order of the suffixes must change in both
// places. A full example is "click HUD/X twice, 3 frames apart ~0.5".
std::string CrawlAction::Name() const {
    std::string name;
    switch (kind) {
        case Kind::Click:
            name = "click " + button;
            if (twice) name += framesApart > 0 ? " twice, " + std::to_string(framesApart) + " frames apart" : " twice";
            break;
        case Kind::Back: name = "back"; break;
        case Kind::Tab: name = "tab"; break;
        case Kind::Enter: name = "enter"; break;
        case Kind::PlayOn: name = "play on"; break;
        case Kind::Answer: name = "answer " + button; break;
        case Kind::OpponentLeaves: name = "the opponent leaves"; break;
    }
    if (after >= 0.0f) {
        // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
        std::ostringstream moment;
        moment << " ~" << after;
        name += moment.str();
    }
    return name;
}

// Takes the text apart from its end. For "click HUD/X twice, 3 frames apart ~0.5" it first cuts
// off the moment 0.5, then the prefix, then reads 3 after the comma, since std::stoi stops at the
// first non-digit, and is left with the button "HUD/X".
CrawlAction CrawlAction::Parse(const std::string& text) {
    CrawlAction a;
    std::string name = text;
    // Searching from the end keeps an earlier " ~" inside a button's path intact.
    if (const size_t at = name.rfind(" ~"); at != std::string::npos) {
        a.after = std::stof(name.substr(at + 2));
        name = name.substr(0, at);
    }
    if (name.rfind("click ", 0) == 0) {
        // No kind is set in this branch; it relies on the member's default.
        a.button = name.substr(6);
        if (const size_t at = a.button.rfind(" twice"); at != std::string::npos) {
            a.twice = true;
            if (const size_t comma = a.button.find(", ", at); comma != std::string::npos)
                a.framesApart = std::stoi(a.button.substr(comma + 2));
            a.button = a.button.substr(0, at);
        }
    } else if (name == "back") {
        a.kind = Kind::Back;
    } else if (name == "tab") {
        a.kind = Kind::Tab;
    } else if (name == "enter") {
        a.kind = Kind::Enter;
    } else if (name.rfind("answer ", 0) == 0) {
        a.kind = Kind::Answer;
        a.button = name.substr(7);
    } else if (name == "the opponent leaves") {
        a.kind = Kind::OpponentLeaves;
    } else {
        // Takes "play on" and also every text that no branch above recognised.
        a.kind = Kind::PlayOn;
    }
    return a;
}

CrawlHands::CrawlHands(TestWorld& world) : world_(world), finger_(std::make_unique<RobotFinger>()) {}

CrawlHands::~CrawlHands() {
    // Destroys the finger inside the world; left to the member's own destructor, it would go after
    // the world's scope had been left.
    world_.In([&] { finger_.reset(); });
}

void CrawlHands::LearnClickSounds() {
    world_.In([&] {
        // Starts afresh, so a repeated call forgets clips of buttons that are gone. Clips are kept
        // by pointer, and Click compares them by identity, not by name.
        clickClips_.clear();
        for (UIButton* b : FindObjectsOfType<UIButton>(true))
            if (b->buttonCrumb.clip) clickClips_.insert(b->buttonCrumb.clip.get());
        // Adds the sounds the manager holds for buttons and swipes in general, which no single
        // button need carry.
        if (UIManager* ui = LiveSingleton<UIManager>())
            for (const AudioCrumb* c : {&ui->mainButtonCrumb, &ui->altButtonCrumb, &ui->backButtonCrumb, &ui->swipeCrumb,
                                        &ui->swipeAltCrumb})
                if (c->clip) clickClips_.insert(c->clip.get());
    });
}

std::vector<CrawlAction> CrawlHands::Offered() {
    std::vector<CrawlAction> offered = world_.In([&] {
        std::vector<CrawlAction> out;
        for (UIButton* b : ClickableButtons()) out.push_back({CrawlAction::Kind::Click, PathOf(b->transform())});
        out.push_back({CrawlAction::Kind::Back, ""});
        out.push_back({CrawlAction::Kind::Tab, ""});
        out.push_back({CrawlAction::Kind::Enter, ""});
        GameManager* gm = LiveManager();
        // Playing on makes sense while a game runs unpaused and has not begun to end, while a
        // reward is shown, or while a match with the opponent is being set up.
        if ((gm && !gm->Paused() && !gm->endingGame && !EndScreenShown()) || RewardShown() ||
            (opponent_ && SettingUpAMatch()))
            out.push_back({CrawlAction::Kind::PlayOn, ""});
        // Only the oldest open alert can be answered; later ones get their turn once it is gone.
        if (const ScriptedAlerts::Dialog* alert = alerts_ ? OldestOpenAlert(*alerts_) : nullptr)
            for (const std::string& label : alert->buttons) out.push_back({CrawlAction::Kind::Answer, label});
        return out;
    });
    if (opponent_ && opponent_->InTheMatch()) offered.push_back({CrawlAction::Kind::OpponentLeaves, ""});
    return offered;
}

// Only a click or an answer sets whether something was pressed; the other kinds leave the deed's
// default.
CrawlDeed CrawlHands::Do(const CrawlAction& action, float playOnSeconds) {
    CrawlDeed deed;
    switch (action.kind) {
        case CrawlAction::Kind::Click: deed.pressed = Click(action, deed); break;
        case CrawlAction::Kind::Back: Key(static_cast<int>(KeyCode::Escape), action.after); break;
        case CrawlAction::Kind::Tab: Key(static_cast<int>(KeyCode::Tab), action.after); break;
        case CrawlAction::Kind::Enter: Key(static_cast<int>(KeyCode::Return), action.after); break;
        case CrawlAction::Kind::PlayOn:
            // The same action means two things: during match set-up it waits for the match,
            // otherwise it plays with the finger.
            if (opponent_ && world_.In(SettingUpAMatch))
                WaitForTheMatch(action.after);
            else
                PlayOn(playOnSeconds, action.after, deed);
            break;
        case CrawlAction::Kind::Answer:
            deed.pressed = alerts_ && world_.In([&] { return alerts_->Press(action.button); });
            Settle(action.after);
            break;
        case CrawlAction::Kind::OpponentLeaves:
            if (opponent_) opponent_->Leave();
            Settle(action.after);
            break;
    }
    return deed;
}

void CrawlHands::Settle(float after) {
    // A given moment is exact: the world is stepped that far and left there, even in the middle of
    // a transition. Zero counts as a moment; only a negative value asks for the full wait below.
    if (after >= 0.0f) {
        world_.StepSeconds(after);
        return;
    }
    world_.StepSeconds(1.2f);
    // The title launching again after a game shows no menu until its camera has come round.
    world_.StepUntil([] {
        // Holds things up only on a title without game, dialog or reward; anything else passes at
        // once.
        if (!LiveSingleton<TitleManager>() || LiveManager() || ShownDialog() || RewardShown()) return true;
        for (UIScreen* s : FindObjectsOfType<UIScreen>()) {
            const std::string path = PathOf(s->transform());
            if (s->Visible() && (path.rfind("3D Menus/", 0) == 0 || path.rfind("Menus/", 0) == 0)) return true;
        }
        return false;
    }, 4.0f);
    // A game's start and end run on by themselves (the countdown; the last shot, the score, the level
    // bar) up to the next thing a player can press, and so does a dunk's slow motion, which puts the
    // controls and the pause button away until it ends.
    auto next = [] {
        GameManager* gm = LiveManager();
        // Has to come before the test for an active game, which could otherwise end the wait in
        // the middle of the slow motion.
        if (gm && !gm->Paused() && DunkSlowMotion()) return false;
        if (!gm || (GameState::i()->GameActive && !gm->endingGame) || gm->Paused() || ShownDialog() || RewardShown() ||
            TipWaiting())
            return true;
        // The pause button stays a moment after the last whistle; the end's own screens come later.
        for (UIButton* b : ClickableButtons())
            if (!gm->endingGame || PathOf(b->transform()).rfind("HUD/", 0) != 0) return true;
        return false;
    };
    // If something can be pressed already, the extra moment for newly shown buttons is not needed.
    if (world_.In(next)) return;
    world_.StepUntil(next, 15.0f);
    world_.StepSeconds(0.4f);  // a button listens a moment after it shows
}

// Returns false if the button is no longer there, but the world is stepped and settled all the
// same.
bool CrawlHands::Click(const CrawlAction& action, CrawlDeed& deed) {
    const bool pressed = world_.In([&] {
        // Looked up again by path, because the button may have gone since it was offered.
        UIButton* b = ButtonAt(action.button);
        if (!b) return false;
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(b->transform()->position());
        const Vector2 at{p.x, p.y};
        Pointer::Press(at);
        // Without frames between them, press, release and second press all happen before the next
        // step, so the game meets them in a single frame.
        if (action.twice && action.framesApart == 0) {
            Pointer::Release(at);
            Pointer::Press(at);
        }
        world_.Step(2);
        Pointer::Release(at);
        world_.Step(1);
        if (action.twice && action.framesApart > 0) {
            // Comes on top of the frame stepped after the first release: with 3 frames apart, four
            // pass before the second press.
            world_.Step(action.framesApart);
            Pointer::Press(at);
            world_.Step(2);
            Pointer::Release(at);
            world_.Step(1);
        }
        // Takes a sound less than 0.1 s into its clip as started by this click. Loops and the
        // learnt click sounds are left out, so what remains is the button's particular effect.
        for (AudioSource* a : FindObjectsOfType<AudioSource>())
            if (a->isPlaying() && a->time() < 0.1f && !a->loop && a->clip && !clickClips_.count(a->clip.get()))
                deed.heard.insert(a->clip->name());
        return true;
    });
    world_.StepSeconds(kGlance);
    // Captures what is on screen shortly after the click, before settling can carry the game past
    // it.
    deed.glance = world_.In(Shown);
    // The glance has already used part of the requested moment, so only the rest is stepped. The
    // clamp matters: a negative rest would turn an exact moment into the full wait.
    Settle(action.Settled() ? action.after : std::max(0.0f, action.after - kGlance));
    return pressed;
}

void CrawlHands::Key(int key, float after) {
    const KeyCode code = static_cast<KeyCode>(key);
    // Down and up each get a frame of their own, so the game can see the key held and then
    // released.
    world_.Key(code, true);
    world_.Step();
    world_.Key(code, false);
    world_.Step();
    Settle(after);
}

void CrawlHands::WaitForTheMatch(float after) {
    // The time limit lets the crawl go on even if the set-up does not finish.
    world_.StepUntil([] { return !SettingUpAMatch(); }, kMatchSetUp);
    Settle(after);
}

void CrawlHands::PlayOn(float limit, float after, CrawlDeed& deed) {
    const float dt = world_.frameDelta;
    // Practice and the reward window never end by themselves: they get a stretch, not the whole limit.
    const bool endless = world_.In([] { return !LiveManager() || GameState::i()->GameType == GameType::Practice || RewardShown(); });
    // A limit shorter than the stretch still holds.
    const float seconds = endless ? std::min(limit, kEndlessPlayOn) : limit;
    world_.In([&] {
        // Adding a half rounds to the nearest frame: 2 s at 1/60 is 120 frames, even if the
        // division yields slightly less.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            GameManager* gm = LiveManager();
            const bool reward = RewardShown();
            // Tested anew before every frame, so the finger stops as soon as the game pauses, ends
            // or opens a dialog. A reward overrides all of these, as it is there to be played
            // with.
            if (!reward && (!gm || gm->Paused() || EndScreenShown() || gm->endingGame || ShownDialog())) break;
            finger_->Step();
            world_.Step();
            // The frame has been stepped, but time outside play or under a waiting tip does not
            // count as played.
            if (!InPlay() || TipWaiting()) continue;
            deed.played += dt;
            deed.gameType = NameOf(GameState::i()->GameType);
            Player* main = GameState::i()->MainPlayer().get();
            // Set once and kept: holding the ball in a single counted frame is enough for the
            // whole deed.
            if (main && main->HoldingBall()) deed.ballHeld = true;
            if (Controller* c = LiveSingleton<Controller>(); c && c->Visible()) deed.controlsShown = true;
        }
        // Lifts every touch and gives the game two frames to notice, so that none is still down
        // during settling or the next action.
        finger_->LiftAll();
        world_.Step(2);
    });
    Settle(after);
}

}  // namespace cs::test
