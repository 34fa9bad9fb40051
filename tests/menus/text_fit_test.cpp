// Every text of the shipped interface, at 1280x720 and at 800x600: it lies inside the panel or
// button it is drawn on, a shown text lies on the screen, and its colour stands out from a plain
// panel behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "foundation/PrefsSandbox.h"
#include "menus/EndGameScreen.h"
#include "menus/Playerboard.h"
#include "menus/TitleManager.h"
#include "menus/SettingsScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchMap.h"
#include "modes/TeamMatchScreen.h"
#include "modes/Tutorial.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "support/CourtWorld.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

/// The colour a panel shows: its tint times the average of its picture. False when unknown.
bool Behind(const Material* m, Color& out) {
    if (!m || !m->HasProperty("_Color")) return false;
    out = m->GetColor("_Color");
    const std::shared_ptr<Texture> tex = m->GetTexture("_MainTex");
    if (!tex) return true;
    const auto* picture = dynamic_cast<const Texture2D*>(tex.get());
    if (!picture || picture->pixels().empty()) return false;
    float r = 0, g = 0, b = 0, a = 0;
    for (const Color32& p : picture->pixels()) {
        r += p.r;
        g += p.g;
        b += p.b;
        a += p.a;
    }
    const float n = 255.0f * static_cast<float>(picture->pixels().size());
    out = {out.r * r / n, out.g * g / n, out.b * b / n, out.a * a / n};
    return true;
}

/// A panel or button: a quad that mostly covers what is behind it (icons, stars and glows do not).
bool IsPanel(MeshRenderer* r) {
    MeshFilter* filter = r->GetComponent<MeshFilter>();
    if (!filter || r->GetComponent<TextMesh>() || !filter->sharedMesh() || filter->sharedMesh()->name != "Quad")
        return false;
    Color shown;
    return Behind(r->material(), shown) && shown.a >= 0.5f;
}

/// The panel or button the text is drawn on: the smallest panel of its layer just behind the text's
/// centre, among the objects up to `levels` above the text, nearest first.
MeshRenderer* PanelOf(TextMesh& text, int levels = 2) {
    const Bounds tb = text.renderer()->bounds();
    const int layer = text.gameObject()->layer();
    const bool shown = text.renderer()->enabled();
    Transform* scope = text.transform()->parent();
    for (int up = 0; up < levels && scope; ++up, scope = scope->parent()) {
        std::vector<MeshRenderer*> quads;
        scope->gameObject()->GetComponentsInChildren(quads, true);
        MeshRenderer* best = nullptr;
        float bestArea = 0.0f;
        for (MeshRenderer* r : quads) {
            // A shown text stands on a shown panel: a hidden one behind it is not on the screen.
            if (r->gameObject()->layer() != layer || !IsPanel(r) || (shown && !r->enabled())) continue;
            const Bounds b = r->bounds();
            const bool behind = tb.center.x >= b.min().x && tb.center.x <= b.max().x && tb.center.y >= b.min().y &&
                                tb.center.y <= b.max().y && b.center.z >= tb.center.z - 0.001f &&
                                b.center.z <= tb.center.z + 1.0f;
            const float area = b.size().x * b.size().y;
            if (behind && (!best || area < bestArea)) {
                best = r;
                bestArea = area;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

/// Relative luminance of a colour (sRGB channels 0..1).
float Luminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The camera that draws objects of that layer on the screen: of the cameras that draw it there (not
/// into a texture, as the floor's mirror does), the one that draws the fewest layers (the interface's
/// own camera rather than the main one). Null when none does.
Camera* CameraFor(int layer) {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled() && !c->targetTexture && (c->cullingMask & (1 << layer)) &&
            (!best || std::popcount(static_cast<uint32_t>(c->cullingMask)) <
                          std::popcount(static_cast<uint32_t>(best->cullingMask))))
            best = c;
    return best;
}

/// Problems of every text with a non-empty string now loaded: one line each.
std::vector<std::string> Misfits() {
    std::vector<std::string> out;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    for (TextMesh* text : FindObjectsOfType<TextMesh>()) {
        if (text->text().empty()) continue;
        MeshRenderer* own = text->renderer();
        if (!own) continue;
        const Bounds b = own->bounds();
        const std::string where = PathOf(text->transform()) + " \"" + text->text() + "\"";
        if (MeshRenderer* panel = PanelOf(*text)) {
            const Bounds p = panel->bounds();
            constexpr float kSlack = 0.02f;
            if (b.min().x < p.min().x - kSlack || b.max().x > p.max().x + kSlack || b.min().y < p.min().y - kSlack ||
                b.max().y > p.max().y + kSlack) {
                std::ostringstream s;
                s << where << " runs past " << PathOf(panel->transform()) << " (text " << b.size().x << " x "
                  << b.size().y << ", panel " << p.size().x << " x " << p.size().y << ")";
                out.push_back(s.str());
            }
            Color back;
            if (Behind(panel->material(), back)) {
                const float ratio = Contrast(text->color(), back);
                if (back.a >= 0.5f && ratio < 3.0f) {
                    std::ostringstream s;
                    s << where << " contrast " << ratio << " on " << PathOf(panel->transform());
                    out.push_back(s.str());
                }
            }
        }
        if (!own->enabled()) continue;
        const int layer = text->gameObject()->layer();
        Camera* camera = CameraFor(layer);
        // Signs standing in the court go out of view as the main camera moves; interface texts, drawn
        // by a camera of their own, must not.
        if (!camera || camera == Camera::main()) continue;
        // Far out of that camera's view stand the court's signs on a layer it shares (the buttons').
        const Vector3 centre = camera->WorldToScreenPoint(b.center);
        if (centre.z <= 0.0f || centre.x < -w || centre.x > 2 * w || centre.y < -h || centre.y > 2 * h) continue;
        for (const Vector3& corner : {b.min(), b.max()}) {
            const Vector3 at = camera->WorldToScreenPoint(corner);
            if (at.z > 0.0f && (at.x < -1.0f || at.x > w + 1.0f || at.y < -1.0f || at.y > h + 1.0f)) {
                std::ostringstream s;
                s << where << " leaves the " << Screen::width << "x" << Screen::height << " screen at " << at.x << ","
                  << at.y;
                out.push_back(s.str());
                break;
            }
        }
    }
    return out;
}

/// The screen rectangle (x0, y0, x1, y1) that the shown panels under root cover through the camera
/// of their layer; empty (x0 > x1) when none shows.
std::array<float, 4> ShownPanels(Transform* root) {
    std::array<float, 4> r{1e9f, 1e9f, -1e9f, -1e9f};
    std::vector<MeshRenderer*> quads;
    root->gameObject()->GetComponentsInChildren(quads, true);
    for (MeshRenderer* q : quads) {
        if (!q->enabled() || !IsPanel(q)) continue;
        Camera* camera = CameraFor(q->gameObject()->layer());
        if (!camera) continue;
        const Bounds b = q->bounds();
        for (const Vector3& corner : {b.min(), b.max()}) {
            const Vector3 at = camera->WorldToScreenPoint(corner);
            r = {std::min(r[0], at.x), std::min(r[1], at.y), std::max(r[2], at.x), std::max(r[3], at.y)};
        }
    }
    return r;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += "\n  " + l;
    return s;
}

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {800, 600}};

/// The court world on a screen of that size. Without its HUD it has no interface camera: the HUD's
/// own brings it back, so the interface is pictured as the game draws it. False when it did not load.
bool OpenCourt(CourtWorld& world, const Size& size) {
    if (!world.ok()) return false;
    world.In([] { Instantiate(ContentLibrary::Get().LoadTemplate("HUD"))->SetName("HUD"); });
    Screen::SetSize(size.width, size.height);
    world.Step(2);
    return true;
}

/// The title's main menu on a screen of that size, past the tutorial and the title's pan.
bool OpenTitle(TestWorld& world, const Size& size) {
    Screen::SetSize(size.width, size.height);
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    if (!world.Load("Start")) return false;
    world.Step();
    if (!world.Load("Hangar")) return false;
    LaunchPastTitlePan(world);
    world.StepSeconds(0.5f);
    return true;
}

TEST(TextFit, TheTitleMenusStoreAndDialogs) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PrefsSandbox sandbox;
        TestWorld world{ContentDir()};
        ASSERT_TRUE(OpenTitle(world, size));
        std::vector<std::string> misfits = world.In(Misfits);
        EXPECT_TRUE(misfits.empty()) << Lines(misfits);
        // The settings' switches in both their states: as they start, then each flipped.
        for (int flips = 0; flips < 2; ++flips) {
            world.In([&] {
                auto* settings = world.Find("Menus/Settings")->GetComponent<SettingsScreen>();
                ASSERT_NE(settings, nullptr);
                if (flips == 0) {
                    settings->Show();
                } else {
                    settings->MusicPressed();
                    settings->MissHintsPressed();
                    settings->FloatJoystickPressed();
                }
                misfits = Misfits();
            });
            EXPECT_TRUE(misfits.empty()) << (flips ? "flipped:" : "as they start:") << Lines(misfits);
        }
    }
}

TEST(TextFit, TheCourtsInterfaceAndEveryTutorialTip) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        CourtWorld world;
        ASSERT_TRUE(OpenCourt(world, size));
        std::vector<std::string> misfits = world.In(Misfits);
        EXPECT_TRUE(misfits.empty()) << Lines(misfits);
        // The online results over the court: every text on a plate, the longest labels in place.
        world.In([&] {
            GameObject* online = world.Find("End Game/Online");
            ASSERT_NE(online, nullptr);
            online->GetComponent<UIScreen>()->Show();
            world.Find("End Game/Online/Header/Header Text")->GetComponent<TextMesh>()->SetText("Connection Lost");
            world.Find("End Game/Online/Rematch/Label")->GetComponent<TextMesh>()->SetText("Opponent Left");
            for (TextMesh* text : online->GetComponentsInChildren<TextMesh>()) {
                if (text->text().empty() || !text->renderer()->enabled()) continue;
                EXPECT_NE(PanelOf(*text, 3), nullptr) << PathOf(text->transform()) << " floats over the court";
            }
        });
        misfits = world.In(Misfits);
        EXPECT_TRUE(misfits.empty()) << Lines(misfits);
        // The longest tips the tutorial gives.
        for (const char* tip : {"Great! Now that the dunk bar is full, run towards the basket and press shoot!",
                                "Use the analog stick to move your character around the gym.",
                                "Nice shoes! You can wear them to improve your skills."}) {
            world.In([&] {
                if (!Tutorial::Exists()) Instantiate(ContentLibrary::Get().LoadTemplate("TutorialDialog"));
                ASSERT_TRUE(Tutorial::Exists());
                Tutorial::i()->SetText(tip);
            });
            world.Step();
            misfits = world.In(Misfits);
            EXPECT_TRUE(misfits.empty()) << Lines(misfits);
        }
    }
}

TEST(TextFit, TheHotspotsResultsBesideAFullHighScoreBoard) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        CourtWorld world;
        ASSERT_TRUE(OpenCourt(world, size));
        world.In([] {
            // Four rows with the longest names and scores the board draws.
            for (int k = 0; k < 4; ++k)
                LocalHighScoreManager::i()->ReportScore("WWWWWWWWWWW", 99999 - k, "", "HOTSPOTS_SCORE");
            EndGameScreen::Current()->Show(GameType::Hotspots, EndGameType::FinishedHotspots, 99999, 0, 99999, 0);
        });
        world.StepSeconds(1.0f);  // the board slides in
        std::vector<std::string> misfits = world.In(Misfits);
        EXPECT_TRUE(misfits.empty()) << Lines(misfits);
        world.In([&] {
            const std::array<float, 4> results = ShownPanels(world.Find("End Game")->transform());
            const std::array<float, 4> board = ShownPanels(world.Find("Scoreboard")->transform());
            ASSERT_LT(results[0], results[2]) << "the results show";
            ASSERT_LT(board[0], board[2]) << "the board shows";
            for (const auto& [name, r] : {std::pair{"results", results}, std::pair{"board", board}}) {
                EXPECT_GE(r[0], 0.0f) << name;
                EXPECT_LE(r[2], static_cast<float>(size.width)) << name;
                EXPECT_GE(r[1], 0.0f) << name;
                EXPECT_LE(r[3], static_cast<float>(size.height)) << name;
            }
            EXPECT_LT(results[2], board[0]) << "the results panel runs under the board";
        });
    }
}

// The store's buy dialog over each of its tabs: level on the screen, its captions inside their
// buttons, and drawn after everything of the interface it covers.
TEST(TextFit, TheBuyDialogOverEveryStoreTab) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PrefsSandbox sandbox;
        TestWorld world{ContentDir()};
        ASSERT_TRUE(OpenTitle(world, size));
        world.In([] { ::cs::SendMessage(TitleManager::i()->gameObject(), "RosterPressed", {}, SendMessageOptions::RequireReceiver); });
        world.StepSeconds(2.6f);
        ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
        for (const char* tab : {"teams", "shoes", "balls", "dunks"}) {
            SCOPED_TRACE(tab);
            world.In([] {
                DialogManager::i()->ShowTwoButtonDialog("Get Shoes", "Would you like to unlock these shoes for 1,000 coins?",
                                                        "Unlock Shoes", "No Thanks");
            });
            world.StepSeconds(1.0f);  // slid and turned in
            std::vector<std::string> misfits = world.In(Misfits);
            EXPECT_TRUE(misfits.empty()) << Lines(misfits);
            world.In([&] {
                Dialog* dialog = DialogManager::i()->twoButtonDialog.get();
                ASSERT_TRUE(dialog && dialog->Visible());
                Transform* plate = dialog->transform()->Find("Panel/Plate");
                ASSERT_NE(plate, nullptr);
                Camera* ui = CameraFor(plate->gameObject()->layer());
                // Square, and turned no more than its playful roll: the plate's edges meet at right angles.
                for (Transform* part : {plate, dialog->transform()->Find("Panel/Button 1"), dialog->transform()->Find("Panel/Button 1/Label")}) {
                    const Vector3 o = ui->WorldToScreenPoint(part->position());
                    const Vector3 across = ui->WorldToScreenPoint(part->position() + part->right() * part->lossyScale().x) - o;
                    const Vector3 up = ui->WorldToScreenPoint(part->position() + part->up() * part->lossyScale().y) - o;
                    const float roll = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
                    const float lean = std::atan2(-up.x, up.y) * Mathf::Rad2Deg;
                    EXPECT_LT(std::abs(roll), 3.5f) << PathOf(part) << " is tilted";
                    EXPECT_NEAR(lean, roll, 0.5f) << PathOf(part) << " is skewed";
                }
                // Nothing else of the interface that overlaps the plate is drawn after it.
                const std::array<float, 4> area = ShownPanels(dialog->transform());
                MeshRenderer* plateRenderer = plate->gameObject()->GetComponent<MeshRenderer>();
                const int queue = plateRenderer->sharedMaterial()->renderQueue();
                const float depth = Vector3::Dot(plate->position() - ui->transform()->position(), ui->transform()->forward());
                for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
                    if (!r->isActiveAndEnabled() || !r->sharedMaterial()) continue;
                    bool own = false;
                    for (Transform* t = r->transform(); t && !own; t = t->parent()) own = t == dialog->transform();
                    if (own) continue;
                    Camera* camera = CameraFor(r->gameObject()->layer());
                    if (!camera || camera == Camera::main()) continue;
                    const Bounds b = r->bounds();
                    const Vector3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
                    if (std::max(lo.x, hi.x) <= area[0] || std::min(lo.x, hi.x) >= area[2] ||
                        std::max(lo.y, hi.y) <= area[1] || std::min(lo.y, hi.y) >= area[3])
                        continue;
                    const int q = r->sharedMaterial()->renderQueue();
                    const float d = Vector3::Dot(b.center - camera->transform()->position(), camera->transform()->forward());
                    const bool after = camera->depth > ui->depth ||
                                       (camera == ui && (q > queue || (q == queue && q >= 2500 && d < depth)));
                    EXPECT_FALSE(after) << PathOf(r->transform()) << " draws over the dialog";
                }
                dialog->Hide();
            });
            world.In([] { Playerboard::i()->NextCategoryPressed(); });
            world.StepSeconds(1.0f);
        }
    }
}

// The keyboard's focus frame stands out from the title's orange buttons it rings.
TEST(TextFit, TheFocusFrameStandsOutFromTheTitleButtons) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    ASSERT_TRUE(OpenTitle(world, kSizes[0]));
    world.Key(KeyCode::Tab, true);
    world.Step();
    world.Key(KeyCode::Tab, false);
    world.Step(2);
    world.In([] {
        GameObject* frame = GameObject::Find("Focus Frame");
        ASSERT_NE(frame, nullptr);
        MeshRenderer* ring = frame->GetComponent<MeshRenderer>();
        ASSERT_TRUE(ring && ring->enabled());
        MeshRenderer* button = nullptr;
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
            if (r != ring && r->enabled() && IsPanel(r) && r->transform()->position().x == frame->transform()->position().x &&
                std::abs(r->transform()->position().y - frame->transform()->position().y) < 1e-4f)
                button = r;
        ASSERT_NE(button, nullptr) << "the focused button";
        Color face, edge;
        ASSERT_TRUE(Behind(button->material(), face) && Behind(ring->material(), edge));
        EXPECT_GE(Contrast(edge, face), 2.0f) << PathOf(button->transform()) << " and its focus frame";
    });
}

// The title's pre-match map zoomed onto each team's home in turn: the popup's texts on its plate and
// on the screen, the land still filling the view, each of the five pins standing on its opponent's
// marker.
TEST(TextFit, ThePreMatchMapZoomedOntoEveryTeamsHome) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PrefsSandbox sandbox;
        TestWorld world{ContentDir()};
        ASSERT_TRUE(OpenTitle(world, size));
        world.In([] { TeamMatchScreen::i()->Show(); });
        world.StepSeconds(2.0f);
        world.In([] {
            TeamMatchMap* map = TeamMatchScreen::i()->teamMatchMap.get();
            const std::vector<int>& opponents = TeamMatchManager::i()->GetOpponents();
            ASSERT_EQ(map->matchPins.size(), opponents.size());
            for (size_t k = 0; k < opponents.size(); ++k) {
                const Transform* home = map->LocationTrans(CharacterManager::i()->TeamForID(opponents[k])->name);
                ASSERT_NE(home, nullptr);
                EXPECT_LT((map->matchPins[k]->position() - home->position()).magnitude(), 1e-3f) << k;
                // A pin is a drop drawn on a clear ground, not a plain square.
                const std::vector<MeshRenderer*> parts = map->matchPins[k]->gameObject()->GetComponentsInChildren<MeshRenderer>();
                ASSERT_EQ(parts.size(), 1u);
                const auto* pin = dynamic_cast<const Texture2D*>(parts[0]->material()->mainTexture().get());
                ASSERT_TRUE(pin && pin->width() > 8) << "the pin shows a picture";
                EXPECT_EQ(pin->GetPixel32(0, 0).a, 0);
                EXPECT_EQ(pin->GetPixel32(pin->width() - 1, pin->height() - 1).a, 0);
                EXPECT_EQ(pin->GetPixel32(pin->width() / 2, pin->height() / 2).a, 255);
            }
            // The land is a picture of many colours, not one flat plane.
            const auto* land = dynamic_cast<const Texture2D*>(GameObject::Find("Team Match UI/Screens/Team Match Screen/Map/Land")
                                                                  ->GetComponent<MeshRenderer>()->material()->mainTexture().get());
            ASSERT_NE(land, nullptr) << "the land shows a picture";
            std::set<uint32_t> colours;
            for (const Color32& p : land->pixels()) colours.insert(p.r << 16 | p.g << 8 | p.b);
            EXPECT_GT(colours.size(), 1000u);
        });
        for (const Team& team : world.In([] { return CharacterManager::i()->teams; })) {
            world.In([&] { TeamMatchScreen::i()->teamMatchMap->ZoomOnLocation(team.id); });
            world.StepSeconds(2.0f);  // the zoom, then the popup grows in
            std::vector<std::string> misfits = world.In(Misfits);
            EXPECT_TRUE(misfits.empty()) << team.name << Lines(misfits);
            world.In([&] {
                GameObject* land = GameObject::Find("Team Match UI/Screens/Team Match Screen/Map/Land");
                ASSERT_NE(land, nullptr);
                Camera* camera = CameraFor(land->layer());
                const Bounds b = land->GetComponent<MeshRenderer>()->bounds();
                const Vector3 low = camera->WorldToScreenPoint(b.min()), high = camera->WorldToScreenPoint(b.max());
                EXPECT_TRUE(low.x <= 0 && low.y <= 0 && high.x >= size.width && high.y >= size.height)
                    << team.name << ": the land leaves the sea's edge in view";
            });
        }
    }
}

// The sign under the right basket is read through the main camera from the title's view: its
// caption stands tall enough on the screen to read and fills most of its plate.
TEST(TextFit, TheBasketSignReadsFromTheTitleView) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PrefsSandbox sandbox;
        TestWorld world{ContentDir()};
        ASSERT_TRUE(OpenTitle(world, size));
        world.In([&] {
            GameObject* sign = GameObject::Find("Hotspots Sign");
            ASSERT_NE(sign, nullptr);
            const Camera* cam = Camera::main();
            // Pixels on the screen of a world box's height and width.
            const auto seen = [&](const Bounds& b) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (int k = 0; k < 8; ++k) {
                    const Vector3 lo = b.min(), hi = b.max();
                    const Vector3 v = cam->WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
                    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                }
                return std::pair{x1 - x0, y1 - y0};
            };
            TextMesh* caption = sign->GetComponentInChildren<TextMesh>();
            ASSERT_NE(caption, nullptr);
            const auto [plateW, plateH] = seen(sign->GetComponent<MeshRenderer>()->bounds());
            const auto [textW, textH] = seen(caption->renderer()->bounds());
            EXPECT_GE(textH, 0.018f * static_cast<float>(size.height)) << "letters " << textH << " px tall";
            EXPECT_GE(textW, 0.5f * plateW) << "caption " << textW << " px of a " << plateW << " px plate";
            EXPECT_LE(textH, plateH);
        });
    }
}

}  // namespace
}  // namespace cs::test
