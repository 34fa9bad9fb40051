// What the shipped scenes carry: for the title scene, the court scene, every court dressing, the HUD
// and the characters, the pieces a player meets there are in the content as shipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneLoader.h"
#include "menus/ScratchOffItem.h"
#include "modes/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"
#include "ui/FloatingDunkBar.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

/// The objects of a scene or template as built from its file, nested templates included.
using Tree = std::vector<GameObject*>;

void Collect(GameObject* go, Tree& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
}

using Check = std::function<bool(const Tree&)>;

/// A component of the class (or a subclass) on some object.
Check Has(const char* type) {
    return [type](const Tree& tree) {
        const ComponentType* t = ComponentType::Find(type);
        if (!t) return false;
        for (GameObject* go : tree)
            for (Component* c : go->components())
                if (c->Type().IsA(*t)) return true;
        return false;
    };
}

/// An object at the path below some object of the tree ("Camera Views/Main").
Check At(std::string path) {
    return [path](const Tree& tree) {
        for (GameObject* go : tree)
            if (go->transform()->Find(path)) return true;
        return false;
    };
}

/// An object of the name.
Check Named(std::string name) {
    return [name](const Tree& tree) {
        for (GameObject* go : tree)
            if (go->name() == name) return true;
        return false;
    };
}

/// A screen the game shows by name.
Check Screen(std::string name) {
    return [name](const Tree& tree) {
        for (GameObject* go : tree)
            if (go->name() == name && go->GetComponent<UIScreen>()) return true;
        return false;
    };
}

/// The floating dunk bar moves the marker the player sees.
bool DunkBarMovesItsMarker(const Tree& tree) {
    for (GameObject* go : tree)
        if (FloatingDunkBar* bar = go->GetComponent<FloatingDunkBar>())
            return bar->barTransform && bar->barTransform->gameObject()->name() == "Marker";
    return false;
}

/// The title scene's game manager returns to the title object when a game there quits.
bool GameManagerKnowsTheTitle(const Tree& tree) {
    for (GameObject* go : tree)
        if (GameManager* gm = go->GetComponent<GameManager>()) return static_cast<bool>(gm->titleManager);
    return false;
}

/// Every scratch card has a scratching sound.
bool ScratchCardsSound(const Tree& tree) {
    int cards = 0;
    for (GameObject* go : tree)
        if (go->GetComponent<ScratchOffItem>()) {
            const AudioSource* source = go->GetComponent<AudioSource>();  // the card takes its own at start
            if (!source || !source->clip) return false;
            ++cards;
        }
    return cards > 0;
}

struct Row {
    std::string file;  ///< "scenes/NAME.json" or "templates/NAME.json"
    const char* what;
    Check check;
    const char* knownMissing = "";  ///< the fault that still leaves it out (being mended elsewhere)
};

std::vector<Row> Table() {
    std::vector<Row> rows;
    for (const char* scene : {"scenes/Hangar.json", "scenes/Court Base.json"}) {
        const std::string s = scene;
        rows.push_back({s, "the fades", Has("Fader")});
        rows.push_back({s, "the wipes", Has("Swiper")});
        rows.push_back({s, "the HUD", Has("HeaderUI")});
        rows.push_back({s, "the countdown", Has("CountdownUI")});
        rows.push_back({s, "the start banner", Has("StartGameUI")});
        rows.push_back({s, "the coin counter", Has("CoinUI")});
        rows.push_back({s, "the pause button", Has("PauseButton")});
        rows.push_back({s, "the pause screen", Has("PauseScreen")});
        rows.push_back({s, "the end screen", Has("EndGameScreen")});
        rows.push_back({s, "the dunk meter", Has("DunkBarUI")});
        rows.push_back({s, "the floating dunk bar", Has("FloatingDunkBar")});
        rows.push_back({s, "the floating dunk bar's marker", At("Floating Dunk Bar/Marker")});
        rows.push_back({s, "the floating dunk bar moving its marker", DunkBarMovesItsMarker});
        rows.push_back({s, "the VS names screen", Screen("VS UI")});
        rows.push_back({s, "the camera rig", Has("GameCamera")});
        rows.push_back({s, "the vignette", Has("Vignette")});
        rows.push_back({s, "the time stamps", Has("TimestampManager")});
        rows.push_back({s, "the controls", Has("Controller")});
        rows.push_back({s, "the game manager", Has("GameManager")});
        rows.push_back({s, "the court manager", Has("CourtManager")});
        rows.push_back({s, "the dunk manager", Has("DunkManager")});
        rows.push_back({s, "the ball racks", Has("BallRacks")});
        rows.push_back({s, "the right basket", Named("Right Basket")});
        rows.push_back({s, "the left basket", Named("Left Basket")});
    }
    rows.push_back({"scenes/Hangar.json", "the title manager", Has("TitleManager")});
    rows.push_back({"scenes/Hangar.json", "the back button", Has("BackButton")});
    rows.push_back({"scenes/Hangar.json", "the title tilt", Has("CameraAcceleratedTilt")});
    rows.push_back({"scenes/Hangar.json", "the connecting banner", Has("ConnectingUI")});
    rows.push_back({"scenes/Hangar.json", "the waiting-for-opponent banner", Has("WaitingForOpponentUI")});
    rows.push_back({"scenes/Hangar.json", "the dialogs", Has("DialogManager")});
    rows.push_back({"scenes/Hangar.json", "the store", Has("StoreManager")});
    // The music manager is the start scene's kept one; each scene brings the source it plays on.
    rows.push_back({"scenes/Hangar.json", "the music source", [](const Tree& tree) {
                        for (GameObject* go : tree)
                            if (go->name() == "Audio" && go->transform()->Find("Music")) return true;
                        return false;
                    }});
    rows.push_back({"scenes/Hangar.json", "the ambience", Has("AmbientAudio")});
    rows.push_back({"scenes/Hangar.json", "the game manager's way back to the title", GameManagerKnowsTheTitle});
    rows.push_back({"scenes/Court Base.json", "the ambience", Has("AmbientAudio")});
    rows.push_back({"templates/RewardScreen.json", "the scratch cards' sound", ScratchCardsSound});

    for (const char* widget : {"ScoreUI", "ClockUI", "ShootingUI", "PowerupUI", "FloatingPlayerName", "ChainUI",
                               "BallsLeftUI", "POWManager", "CountdownUI", "StartGameUI", "CoinUI", "PauseButton"})
        rows.push_back({"templates/HUD.json", widget, Has(widget)});

    for (const std::string& scene : CourtDressingScenes()) {
        const std::string s = "scenes/" + scene + ".json";
        rows.push_back({s, "the court", Has("Court")});
        rows.push_back({s, "the two-point regions", At("Two Point Regions/Two Point Right")});
        rows.push_back({s, "the main camera view", At("Camera Views/Main")});
        rows.push_back({s, "the title view", At("Camera Views/Title View")});
        rows.push_back({s, "the hotspots", At("Locations/Hotspots")});
        rows.push_back({s, "the hard hotspots", At("Locations/Hotspots (Hard)")});
        rows.push_back({s, "the shootout spots", At("Locations/Shootout")});
    }
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/templates")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Player-", 0) != 0) continue;
        const std::string t = "templates/" + name;
        rows.push_back({t, "the player", Has("Player")});
        rows.push_back({t, "the animated model", Has("PlayerAnimator")});
        rows.push_back({t, "the face", Has("PlayerFace")});
    }
    return rows;
}

TEST(ShippedContent, EveryScenePlacesThePiecesAPlayerMeetsThere) {
    TestWorld world(ContentDir());
    std::string missing, stale;
    world.In([&] {
        std::map<std::string, Tree> trees;
        for (const Row& row : Table()) {
            auto [it, fresh] = trees.try_emplace(row.file);
            if (fresh) {
                const std::string name = std::filesystem::path(row.file).stem().string();
                if (row.file.rfind("templates/", 0) == 0) {
                    Collect(ContentLibrary::Get().LoadTemplate(name), it->second);
                } else {
                    for (GameObject* root : BuildSceneObjects(ContentLibrary::Get().FullPath(row.file)))
                        Collect(root, it->second);
                }
            }
            const bool present = row.check(it->second);
            if (!present && !*row.knownMissing) missing += "  " + row.file + ": " + row.what + "\n";
            if (present && *row.knownMissing)
                stale += "  " + row.file + ": " + row.what + " (" + row.knownMissing + ")\n";
        }
    });
    EXPECT_EQ(missing, "") << "pieces missing from the shipped content";
    EXPECT_EQ(stale, "") << "pieces listed as known missing are now there: remove the fault from the table";
}

// One walkable floor per court scene: a second surface inside the first adds a second nav mesh that
// agents may snap onto, and a second build of the floor at every load.
TEST(ShippedContent, EachCourtSceneHasOneWalkableFloor) {
    TestWorld world(ContentDir());
    world.In([&] {
        for (const char* scene : {"Hangar", "Court Base", "Workshop", "Player Workshop"}) {
            Tree tree;
            for (GameObject* root : BuildSceneObjects(ContentLibrary::Get().FullPath(std::string("scenes/") + scene + ".json")))
                Collect(root, tree);
            int surfaces = 0;
            for (GameObject* go : tree) surfaces += static_cast<int>(go->GetComponents<NavMeshSurface>().size());
            EXPECT_EQ(surfaces, 1) << scene;
        }
    });
}

// Glows, flames and flares draw their light through a picture that fades to nothing at its rim: a
// material that adds light with no picture, or with one whose edge still shines, draws a hard square.
TEST(ShippedContent, GlowsAndFlaresFadeToNothingAtTheirRims) {
    TestWorld world(ContentDir());
    // Light that is not a spot: the ball's trail (a ribbon faded by its own colours along its length)
    // and the versus screen's tinted panel.
    const std::vector<std::string> notSpots = {"materials/BallTrail.json", "materials/gameflow/VSPanel.json"};
    std::string hard;
    auto check = [&](const Material& material, const std::string& what) {
        auto picture = std::dynamic_pointer_cast<Texture2D>(material.mainTexture());
        if (!picture) {
            hard += "  " + what + ": no picture (a square of light)\n";
            return;
        }
        int brightest = 0;
        const int w = picture->width(), h = picture->height();
        for (int k = 0; k < w; ++k)
            for (const auto& [x, y] : {std::pair{k, 0}, std::pair{k, h - 1}, std::pair{0, k * h / w}, std::pair{w - 1, k * h / w}}) {
                const Color32 c = picture->GetPixel32(x, y);
                brightest = std::max(brightest, c.a * std::max({c.r, c.g, c.b}) / 255);
            }
        if (brightest > 12) hard += "  " + what + ": its picture's rim shines (" + std::to_string(brightest) + ")\n";
    };
    int checked = 0;
    world.In([&] {
        for (const auto& e : std::filesystem::recursive_directory_iterator(ContentDir() + "/materials")) {
            if (e.path().extension() != ".json") continue;
            const std::string rel = std::filesystem::relative(e.path(), ContentDir()).generic_string();
            auto material = Assets::Load<Material>(rel);
            if (!material || !material->shader()) continue;
            const std::string& shader = material->shader()->name;
            const bool adds = shader == "Unlit/Additive" || shader.rfind("Particles/", 0) == 0;
            if (!adds || std::find(notSpots.begin(), notSpots.end(), rel) != notSpots.end()) continue;
            ++checked;
            check(*material, rel);
        }
        // The burst behind a dunk's text.
        GameObject* dunk = ContentLibrary::Get().LoadTemplate("FlyingText-Dunk");
        Transform* flare = dunk ? dunk->transform()->Find("Background") : nullptr;
        Renderer* r = flare ? flare->gameObject()->GetComponent<Renderer>() : nullptr;
        ASSERT_TRUE(r && r->sharedMaterial());
        check(*r->sharedMaterial(), "the dunk text's flare");
    });
    EXPECT_GE(checked, 5);
    EXPECT_EQ(hard, "") << "glows with a hard edge";

    // The dunk runway's lamps pulse from orange to black: they must add light, or black draws black discs.
    std::string dark;
    world.In([&] {
        Tree tree;
        for (GameObject* root : BuildSceneObjects(ContentLibrary::Get().FullPath("scenes/Court Base.json")))
            Collect(root, tree);
        int lamps = 0;
        for (GameObject* go : tree) {
            if (go->name() != "Dunk Runway") continue;
            for (Renderer* r : go->GetComponentsInChildren<Renderer>(true)) {
                ++lamps;
                const Material* m = r->sharedMaterial().get();
                const std::string shader = m && m->shader() ? m->shader()->name : "";
                if (shader != "Unlit/Additive" && shader.rfind("Particles/", 0) != 0)
                    dark = r->gameObject()->name() + " draws through " + shader;
            }
        }
        EXPECT_EQ(lamps, 16);
    });
    EXPECT_EQ(dark, "") << "a runway lamp that does not add its light";
}

}  // namespace
}  // namespace cs::test
