/*
 * Stages the versus presentation with the game's own players. Show() poses them, tints the side
 * panels and pans the camera, then fades the set away and sends the players onto the court;
 * ShowEndGame() reuses the poses for the result. ServerSide() decides left and right, so that the
 * server's name stands on the left on both devices. The court's surface colour is shared with the
 * game: the screen dims it and has to give it back, by a fade or through Hide().
 */
#include "modes/VSScreen.h"

#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameManager.h"
#include "modes/GameManagerCalls.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TurnWalk.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "players/PlayerManager.h"
#include "presentation/CameraUtilities.h"
#include "simulation/Ball.h"
#include "simulation/Basket.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FadeColor.h"
#include "ui/Fader.h"
#include "ui/Swiper.h"
#include "ui/UIScreen.h"

namespace cs {

CS_REGISTER_COMPONENT(VSScreen)

namespace {
constexpr Color kDimSurface{0.3f, 0.3f, 0.3f, 1.0f};

// An index past the roster gives null, so callers can loop over a fixed two or four places.
Player* VersusPlayerAt(size_t index) {
    const std::vector<Ref<Player>>& ps = GameState::i()->Players;
    return index < ps.size() ? ps[index].get() : nullptr;
}

void SetIdle(Player* p, int id) {
    if (PlayerAnimator* a = p ? p->playerAnimator.get() : nullptr) a->SetIdle(id);
}

// A null child means the location itself; otherwise the child is searched below it, as with
// "Shootout" and "2". If the court, the location or the child is missing, the result is the zero
// vector.
Vector3 LocationPosition(const char* location, const char* child) {
    Court* court = Court::current();
    Transform* t = court ? court->Location(location) : nullptr;
    if (t && child) t = Utilityx::FindTransform(t, child);
    return t ? t->position() : Vector3::zero();
}
}  // namespace

void VSScreen::Describe(Fields<VSScreen>& f) {
    f.Add("cameraView", &VSScreen::cameraView)
        .Add("cameraView2", &VSScreen::cameraView2)
        .Add("straightOnCameraView", &VSScreen::straightOnCameraView)
        .Add("background", &VSScreen::background)
        .Add("vsTransform", &VSScreen::vsTransform)
        .Add("challengePlayerTransforms", &VSScreen::challengePlayerTransforms).Optional()  // nothing reads it
        .Add("arcadePlayerTransforms", &VSScreen::arcadePlayerTransforms)
        .Add("leftBackgrounds", &VSScreen::leftBackgrounds)
        .Add("rightBackgrounds", &VSScreen::rightBackgrounds)
        .Add("flagContainer", &VSScreen::flagContainer)
        .Add("flags", &VSScreen::flags);
}

void VSScreen::OnEnable() {
    SingletonScript<VSScreen>::OnEnable();
    // Both events end in Hide(), which destroys the screen, so an unfinished presentation does not
    // linger into a new game or the title.
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType) { Hide(); });
    titleLaunched_ = Subscription(TitleManager::titleLaunchedEvent, [this] { Hide(); });
}

void VSScreen::OnDisable() {
    newGame_.Reset();
    titleLaunched_.Reset();
    SingletonScript<VSScreen>::OnDisable();
}

void VSScreen::Start() {
    // The lowest quality level goes without flags. Code that uses them later checks for this:
    // AnimateFlagsOut() ends at once without a container, and TintSide() tests each flag.
    if (QualitySettings::GetQualityLevel() == 0)
        if (GameObject* flagsGO = flagContainer.get()) Destroy(flagsGO);
}

void VSScreen::SetSurfaceColor(const Color& c) {
    Court* court = Court::current();
    if (Renderer* surface = court ? court->surfaceRenderer.get() : nullptr) surface->material()->SetColor(c);
}

void VSScreen::Hide() {
    // The surface belongs to the court and outlives this screen. Destroying the screen in the
    // middle of the presentation without this step would leave the floor dimmed.
    if (Court* court = Court::current()) SetSurfaceColor(court->SurfaceColor());
    Destroy(gameObject());
}

RoutineHandle VSScreen::Show(GameType type, bool firstGame) {
    return StartRoutine("ShowHelper", ShowHelper(type, firstGame));
}

RoutineHandle VSScreen::ShowEndGame() { return StartRoutine("ShowEndGameHelper", ShowEndGameHelper()); }

bool VSScreen::ServerSide() {
    MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>();
    // An offline game counts as the server side and so keeps the unswapped layout. An online game
    // without a match object counts as the client.
    if (!online || !online->multiplayerGame) return true;
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    return match && match->isServer;
}

void VSScreen::PlacePlayer(Player* p, size_t pose) {
    if (!p || pose >= arcadePlayerTransforms.size()) return;
    if (Transform* t = arcadePlayerTransforms[pose].get()) p->transform()->SetPositionAndRotation(t->position(), t->rotation());
    // At random, some players get idle 102 or 103; the others keep the idle they have. WalkIn()
    // sets idle 0 before anyone moves.
    if (Random::Range(0, 3) == 0) SetIdle(p, Random::Range(0, 2) == 0 ? 102 : 103);
}

// A roster shorter than the poses leaves the extra poses empty.
void VSScreen::PlacePlayers(GameType type) {
    if (type == GameType::Arcade) {
        for (size_t i = 0; i < 4; ++i) PlacePlayer(VersusPlayerAt(i), i);
        return;
    }
    const bool server = ServerSide();
    // On the client the two players trade poses, in line with the swapped labels in ShowNames().
    PlacePlayer(VersusPlayerAt(0), server ? 0 : 2);
    PlacePlayer(VersusPlayerAt(1), server ? 2 : 0);
}

void VSScreen::TintSide(const std::vector<Ref<Transform>>& panels, size_t flag, int teamID) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Team* team = catalogue ? catalogue->TeamForID(teamID) : nullptr;
    // An id without a team, such as the -1 from Tint(), leaves the panels and the flag as they
    // were loaded.
    if (!team) return;
    const Color side = team->color * Color{0.5f, 0.5f, 0.5f, 0.5f};
    // The second panel is a darker, thinner version of the first. A team colour of (1, 0.8, 0.2,
    // 1) gives (0.5, 0.4, 0.1, 0.5) and then (0.25, 0.2, 0.05, 0.4). Panels beyond the second keep
    // their colour.
    const Color tints[] = {side, side * Color{0.5f, 0.5f, 0.5f, 0.8f}};
    for (size_t i = 0; i < panels.size() && i < 2; ++i)
        if (Transform* t = panels[i].get())
            if (Renderer* r = t->gameObject()->GetComponent<Renderer>()) r->material()->SetColor("_TintColor", tints[i]);
    // The texture goes onto this renderer's own material, so the team's shared flag material is
    // only read.
    if (flag < flags.size() && flags[flag] && team->flagMat)
        flags[flag]->material()->SetTexture("_MainTex", team->flagMat->mainTexture());
}

void VSScreen::Tint(GameType type) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    if (!catalogue) return;
    const Team* ours = catalogue->TeamForCharID(catalogue->SelectedCharacterID());
    const Team* theirs = roster ? catalogue->TeamForCharID(roster->OpponentID()) : nullptr;
    // Left starts as the selected character's team and right as the opponent's; -1 marks a side
    // whose team is unknown.
    int left = ours ? ours->id : -1, right = theirs ? theirs->id : -1;
    const bool onlineShooting =
        type == GameType::AroundTheWorldMP || type == GameType::ShootoutMP || type == GameType::HotspotsMP;
    // Only the three online shooting modes swap, and only on the client, so the colours follow the
    // swapped poses and names.
    if (onlineShooting && !ServerSide()) std::swap(left, right);
    TintSide(leftBackgrounds, 0, left);
    TintSide(rightBackgrounds, 1, right);
}

void VSScreen::ShowNames() {
    UIScreen* names = UIScreen::Show("VS UI");
    if (!names) return;
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    const std::string alias = match ? match->Alias() : std::string();
    const std::string opponent = match ? match->opponentName : std::string();
    const bool server = ServerSide();
    auto label = [names](const char* side, const std::string& text) {
        // The search goes to the side first, because both sides have a child called "Name".
        Transform* t = Utilityx::FindTransform(names->transform(), side);
        t = t ? Utilityx::FindTransform(t, "Name") : nullptr;
        if (TextMesh* mesh = t ? t->gameObject()->GetComponent<TextMesh>() : nullptr) mesh->SetText(text);
    };
    label("Left", server ? alias : opponent);
    label("Right", server ? opponent : alias);
}

// The turn modes follow their shooter from the walk-in on; the others the main player.
Player* VSScreen::WalkInFollowed(GameType type) {
    // If the mode or its shooter is not there yet, control falls through to the main player, so
    // the camera still gets someone to follow.
    if (type == GameType::AroundTheWorldMP)
        if (AroundTheWorldGameManager* mode = OptionalSingleton<AroundTheWorldGameManager>())
            if (Player* shooter = mode->CurrentActivePlayer()) return shooter;
    if (type == GameType::HotspotsMP)
        if (HotspotsGameManager* mode = OptionalSingleton<HotspotsGameManager>())
            if (Player* shooter = mode->CurrentActivePlayer()) return shooter;
    return GameState::i()->MainPlayer().get();
}

void VSScreen::WalkIn(GameType type) {
    if (type == GameType::Arcade) {
        for (size_t i = 0; i < 4; ++i) {
            Player* p = VersusPlayerAt(i);
            if (!p) continue;
            SetIdle(p, 0);
            p->SetControlState(0);
            // The arrival callbacks are static and touch only the player, because this screen is
            // destroyed a few seconds after the walk starts and may be gone before a slow walker
            // arrives.
            p->SetTarget(nullptr, p->GetCenterCourtPos(), &VSScreen::playerAtPointCallback);
            // Each player draws a speed of its own, so they do not walk in step: a base speed of 5
            // gives 2 to 3.5. The arrival callback restores the full speed.
            p->SetMovementSpeed(p->BaseSpeed() * Random::Range(0.4f, 0.7f));
        }
        return;
    }
    // These two defaults serve the remaining modes, online hotspots among them. Around the World
    // replaces only the first point, and the shootout replaces both.
    Vector3 a = LocationPosition("Title Character Transform", nullptr);
    Vector3 b = turnwalk::WaitingPoint();
    if (type == GameType::AroundTheWorldMP) a = LocationPosition("Around The World", "1");
    if (type == GameType::ShootoutMP) {
        a = LocationPosition("Shootout", "1");
        b = LocationPosition("Shootout", "2");
    }
    const bool server = ServerSide();
    // On the client the first player walks to b and the second to a, the same trade as in
    // PlacePlayers().
    const Vector3 targets[] = {server ? a : b, server ? b : a};
    for (size_t i = 0; i < 2; ++i) {
        Player* p = VersusPlayerAt(i);
        if (!p) continue;
        SetIdle(p, 0);
        // State 0 lasts for the walk; playerAtPointCallback2() sets 1 on arrival.
        p->SetControlState(0);
        p->SetTarget(nullptr, targets[i], &VSScreen::playerAtPointCallback2);
        p->SetMovementSpeed(p->BaseSpeed() * Random::Range(0.7f, 0.9f));
    }
}

Routine VSScreen::ShowHelper(GameType type, bool firstGame) {
    Utilityx::SetVisibility(transform(), true);
    if (Camera* main = Camera::main()) main->fieldOfView = 38.0f;
    PlacePlayers(type);
    Tint(type);
    Utilityx::SetVisibility(transform(), true);
    SetSurfaceColor(kDimSurface);
    GameCamera* cam = OptionalSingleton<GameCamera>();
    flow::CameraFollowTransform(cam, cameraView.get(), 1000.0f);
    if (cam) cam->SetState(GameCamera::State::Action, false);
    if (cameraView && cameraView2)
        CameraUtilities::PanCamera(cameraView.get(), cameraView2.get(), 2.5f, false, Vector3InterpolationFunction::Hermite);
    if (type != GameType::Arcade) ShowNames();
    // One second longer than the pan, which leaves the camera resting on the end pose before the
    // set fades.
    co_await WaitForSeconds(3.5f);

    // The court colour fades back within 2 seconds, and the waits below last 2.5 or 3. The floor
    // is therefore restored before the screen is destroyed, which happens here without Hide().
    if (Court* court = Court::current(); court && court->surfaceRenderer)
        FadeColor::FadeTransform(court->surfaceRenderer->transform(), 2.0f, kDimSurface, court->SurfaceColor());
    if (background) FadeColor::FadeTransform(background.get(), 2.0f, Color{0, 0, 0, 1}, Color{0, 0, 0, 0});
    if (vsTransform) FadeColor::FadeTransform(vsTransform.get(), 0.8f, Color{1, 1, 1, 1}, Color{0, 0, 0, 0});
    // Not awaited: the flags rise while the players walk in, until their container is destroyed
    // along with the presentation.
    StartRoutine("AnimateFlagsOut", AnimateFlagsOut());
    if (cam) {
        cam->FollowingPlayer = WalkInFollowed(type);
        cam->NewGame(firstGame);
    }
    WalkIn(type);
    if (type != GameType::Arcade) {
        UIScreen::Hide("VS UI");
        co_await WaitForSeconds(3.0f);
    } else {
        if (BallManager* pool = OptionalSingleton<BallManager>())
            if (Ball* ball = pool->CreateBall({0.0f, 1.0f, 0.0f})) ball->PrepareForArcadeGame();
        co_await WaitForSeconds(2.5f);
    }
    Destroy(gameObject());
}

Routine VSScreen::AnimateFlagsOut() {
    for (;;) {
        // Fetched again every frame, since the container can be destroyed between frames; a null
        // one is what ends this loop.
        GameObject* container = flagContainer.get();
        if (!container) co_return;
        // Scaled by the frame time, so the speed is 6 units per second at any frame rate: a frame
        // of 0.02 s lifts the flags by 0.12.
        container->transform()->SetPosition(container->transform()->position() +
                                             Vector3{0.0f, 6.0f * Time::deltaTime, 0.0f});
        co_await NextFrame();
    }
}

Routine VSScreen::ShowEndGameHelper() {
    Utilityx::SetVisibility(transform(), true);
    if (Camera* main = Camera::main()) main->fieldOfView = 38.0f;
    if (GameObject* container = flagContainer.get()) Destroy(container);
    PlacePlayers(GameState::i()->GameType);
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    // Without a match object the result is a draw, and nobody gets the special idle.
    const WinType result = match ? match->winType : WinType::Draw;
    // Must follow PlacePlayers(), whose random idle would otherwise overwrite this one. Idle 300
    // goes to the winner on either device: the own player after a win, the opponent after a loss.
    if (result == WinType::Win) SetIdle(GameState::i()->MainPlayer().get(), 300);
    if (result == WinType::Lose && match) SetIdle(match->opponentPlayer.get(), 300);
    Utilityx::SetVisibility(transform(), true);
    if (vsTransform) Utilityx::SetVisibility(vsTransform.get(), false);
    SetSurfaceColor(kDimSurface);
    flow::CameraFollowTransform(OptionalSingleton<GameCamera>(), straightOnCameraView.get(), 1000.0f);
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Hide();
    // Nothing destroys the screen after the swipe. It stays up with the floor dimmed until a new
    // game or the title calls Hide().
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeFromBlack();
}

void VSScreen::playerAtPointCallback(Player* player) {
    if (!player) return;
    SetIdle(player, player->PlayerNum() == 1 || player->PlayerNum() == 3 ? 2 : 0);
    player->SetMovementSpeed(player->BaseSpeed());
    // Sets the exact spot and also the rotation, which the walk target did not include. Unlike the
    // online callback, this one leaves the control state as it is.
    player->transform()->SetPositionAndRotation(player->GetCenterCourtPos(), player->GetCenterCourtRot());
}

void VSScreen::playerAtPointCallback2(Player* player) {
    if (!player) return;
    SetIdle(player, player->PlayerNum() == 1 || player->PlayerNum() == 3 ? 2 : 0);
    player->SetMovementSpeed(player->BaseSpeed());
    player->SetControlState(1);
    if (Basket* basket = player->TargetBasket()) {
        Vector3 at = basket->transform()->position();
        // The basket's height is replaced by the player's own, so the player turns on the level
        // instead of tilting up towards the rim.
        at.y = player->transform()->position().y;
        player->FacePosition(at);
    }
}

}  // namespace cs
