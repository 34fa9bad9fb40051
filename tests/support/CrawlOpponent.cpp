/*
 * Runs a second game in its own TestWorld and plays it through the pointer. What touches that
 * game's state goes through world_->In, so that it acts on this world. Frame steps the world,
 * counts down a pending release and the wait after leaving, and at intervals calls Decide, which
 * reads what shows and presses at most one button. Press only puts the pointer down and Frame
 * lifts it, so a click completes only while Frame keeps being called.
 */
#include "support/CrawlOpponent.h"

#include "menus/MenuState.h"
#include "menus/TitleManager.h"
#include "online/MultiplayerManager.h"
#include "platform/services/Rooms.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/Services.h"
#include "support/CrawlView.h"
#include "support/Pointer.h"
#include "support/TitlePan.h"
#include "ui/UIButton.h"

namespace cs::test {

namespace {

constexpr int kDecideEvery = 30;

MultiplayerManager* Online() { return MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr; }

}  // namespace

CrawlOpponent::CrawlOpponent(uint32_t seed, std::unique_ptr<Rooms> room)
    : world_(std::make_unique<TestWorld>(ContentDir(), seed)) {
    world_->In([&] {
        Services& s = Services::Get();
        auto signIn = std::make_unique<ScriptedSignIn>();
        signIn->player = {"opponent-id", "Opponent"};
        signIn->SetSignedIn(true);
        s.SetSignIn(std::move(signIn));
        s.SetAlerts(std::make_unique<ScriptedAlerts>());
        s.SetRooms(std::move(room));
        finger_ = std::make_unique<RobotFinger>();
    });
}

CrawlOpponent::~CrawlOpponent() {
    // The finger was made inside the world, so it is taken down inside it too, while world_ still
    // exists.
    world_->In([&] { finger_.reset(); });
}

bool CrawlOpponent::Open() {
    if (!OpenTitleScene(*world_)) return false;
    world_->StepSeconds(1.2f);
    return world_->In([] { return AtMainMenu(); });
}

void CrawlOpponent::Frame() {
    world_->In([&] {
        if (InPlay()) finger_->Step();
    });
    world_->Step();
    // Decide presses after this frame's step and sets the count to 2, so the pointer stays down
    // for two whole steps. The release comes before the next decision, which may then press again.
    if (releaseIn_ > 0 && --releaseIn_ == 0) world_->In([&] { Pointer::Release(pressedAt_); });
    if (awayFor_ > 0) --awayFor_;
    // The count starts at 0, so the very first frame decides, and after it each thirtieth.
    if (--decideIn_ <= 0) {
        decideIn_ = kDecideEvery;
        Decide();
    }
}

bool CrawlOpponent::InTheMatch() {
    return world_->In([] {
        MultiplayerManager* online = Online();
        return Services::Get().rooms().state() != RoomState::Idle || (online && online->MatchActive());
    });
}

void CrawlOpponent::Leave() {
    world_->In([] {
        if (GameManager* gm = LiveManager())
            gm->SendMessage("QuitButtonPressed");
        else if (MultiplayerManager* online = Online(); online && online->connected)
            online->LeaveMatch();
    });
    // Kept in frames of this world: with a frameDelta of 0.02 the 20 seconds are about 1000
    // frames.
    awayFor_ = static_cast<int>(kAwaySeconds / world_->frameDelta);
}

bool CrawlOpponent::Press(const std::string& path) {
    return world_->In([&] {
        UIButton* b = ButtonAt(path);
        // Refused while an earlier press is still down, so pressedAt_ stays the point its release
        // needs.
        if (!b || releaseIn_ > 0) return false;
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(b->transform()->position());
        pressedAt_ = {p.x, p.y};
        Pointer::Press(pressedAt_);
        releaseIn_ = 2;
        return true;
    });
}

void CrawlOpponent::Decide() {
    const bool idle = world_->In([] { return Services::Get().rooms().state() == RoomState::Idle; });
    const bool ended = world_->In([] { return EndScreenShown(); });
    if (ended) {
        // At the result: a rematch the crawled player asks for is answered; once it has gone, home.
        const bool asked = world_->In([] {
            MultiplayerManager* online = Online();
            return online && online->connected && online->opponentWantsRematch && !online->rematchReady;
        });
        const bool gone = world_->In([] {
            MultiplayerManager* online = Online();
            return !online || !online->connected;
        });
        if (asked)
            Press("End Game/Online/Rematch");
        else if (gone)
            Press("End Game/Online/Quit");
        return;
    }
    if (!idle || awayFor_ > 0) return;
    const MenuState state = world_->In([] {
        TitleManager* title = LiveSingleton<TitleManager>();
        // Without a title the state reads as Store, which the Multiplayer branch below does not
        // match.
        return title ? title->state : MenuState::Store;
    });
    if (world_->In([] { return AtMainMenu(); }))
        Press("3D Menus/Main/Multiplayer");
    else if (state == MenuState::Multiplayer)
        Press("Menus/Multiplayer/Shootout");
}

}  // namespace cs::test
