/*
 * Checks the mirrored floor at three depths: a small fixture scene whose camera, texture and
 * material can be inspected directly, the shipped courts and a running arcade game, and the bare
 * matrix functions. The scene tests follow one path: the quality level is set first, the scene is
 * loaded, and a world step then runs the pass in which a reflecting floor makes its camera and
 * texture and hands the texture to its material. Expectations about those objects therefore come
 * after a step. The in-game test swaps in a recording backend and compares the upright draws with
 * the mirrored ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/CourtReflection.h"
#include "support/DrawRecorder.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// One world serves a whole test, so a test that loops over levels reloads the scene inside it and
// must use the pointers from the latest LoadAt.
class Reflection : public ::testing::Test {
protected:
    // Sets the level before the load, so the floor meets it from the start. No step is taken here:
    // the caller decides when the first pass runs, which lets a test look at the floor before its
    // camera and texture exist.
    void LoadAt(int level) {
        world.engine().GetModule<RenderModule>();
        world.In([&] { QualitySettings::SetQualityLevel(level); });
        ASSERT_TRUE(world.Load("Reflection"));
        floor = world.Find("Floor")->GetComponent<CourtReflection>();
        mainCamera = world.Find("Main Camera")->GetComponent<Camera>();
    }
    Renderer* FloorRenderer() { return floor->GetComponent<Renderer>(); }
    Material* FloorMaterial() { return FloorRenderer()->sharedMaterial().get(); }
    // Builds the expected name from both instance ids, so it is usable only after LoadAt: floor 12
    // seen by camera 7 gives "Mirror Refl Camera id12 for 7".
    std::string CameraName() const {
        return "Mirror Refl Camera id" + std::to_string(floor->GetInstanceID()) + " for " +
               std::to_string(mainCamera->GetInstanceID());
    }
    TestWorld world;
    // Neither pointer owns its object; both are looked up again at each load.
    CourtReflection* floor = nullptr;
    Camera* mainCamera = nullptr;
};

TEST_F(Reflection, LowLevelsDrawThePlainFloorAndMakeNothing) {
    for (int level : {0, 1}) {
        LoadAt(level);
        // Two frames, so that a camera or texture made late, on the second one, would be caught as
        // well.
        world.Step(2);
        EXPECT_FALSE(floor->enabled()) << level;
        EXPECT_EQ(FloorMaterial()->shader()->name, "Mobile/VertexLit") << level;
        EXPECT_TRUE(FloorRenderer()->HasOwnMaterial()) << level;  // the floor's own copy, not the shared file
        EXPECT_EQ(floor->reflectionCamera.get(), nullptr) << level;
        EXPECT_EQ(floor->m_ReflectionTexture, nullptr) << level;
        // A reflection camera would be parented to the floor, so a count of zero also rules out
        // one that was made but not kept in reflectionCamera.
        EXPECT_EQ(floor->transform()->childCount(), 0) << level;
    }
}

TEST_F(Reflection, AGoodLevelMakesTheCameraAndTextureAtTheFirstPassAndHandsThemToTheFloor) {
    for (int level : {2, 3}) {
        LoadAt(level);
        EXPECT_TRUE(floor->enabled()) << level;
        EXPECT_EQ(floor->reflectionCamera.get(), nullptr) << level;  // nothing before the first pass
        world.Step();
        Camera* cam = floor->reflectionCamera.get();
        ASSERT_NE(cam, nullptr) << level;
        EXPECT_EQ(cam->gameObject()->name(), CameraName());
        EXPECT_EQ(cam->transform()->parent(), floor->transform());
        // The camera stays disabled, yet the pass still sets its view and target, as the next test
        // shows.
        EXPECT_FALSE(cam->enabled());
        EXPECT_FALSE(cam->allowMSAA);
        EXPECT_FALSE(cam->useOcclusionCulling);
        // The cap on round meshes that the in-play test relies on when it expects finer ones to be
        // replaced in the mirror.
        EXPECT_EQ(cam->roundSegmentsAtMost, CourtReflection::kMirrorRoundSegments);
        BlurEffect* blur = cam->GetComponent<BlurEffect>();
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->downsample, 2);
        EXPECT_EQ(blur->blurSize, 1.0f);
        EXPECT_EQ(blur->blurIterations, 1);

        // Holding a reference through the second step keeps this texture alive, so a new one could
        // not reuse its address and pass for it in the "made once" comparison.
        std::shared_ptr<RenderTexture> tex = floor->m_ReflectionTexture;
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->name, "__MirrorReflection" + std::to_string(floor->GetInstanceID()));
        EXPECT_EQ(tex->width(), 256);
        EXPECT_EQ(tex->height(), 256);
        EXPECT_EQ(tex->depth, 16);
        EXPECT_TRUE(tex->isPowerOfTwo);
        EXPECT_EQ(FloorMaterial()->GetTexture("_ReflectionTex"), tex);
        EXPECT_EQ(FloorMaterial()->shader()->name, "FX/Mirror Reflection");
        world.Step();
        EXPECT_EQ(floor->m_ReflectionTexture, tex);  // made once
        EXPECT_EQ(floor->reflectionCamera.get(), cam);
    }
}

TEST_F(Reflection, APassMirrorsTheCameraAndPutsEverythingBack) {
    LoadAt(3);
    floor->m_ReflectLayers = -1;  // layer 4 is dropped all the same
    // A known value to find again after the pass; it is checked below together with the culling
    // flag and the static re-entry flag.
    world.In([] { QualitySettings::pixelLightCount = 3; });
    world.Step();
    Camera* cam = floor->reflectionCamera.get();
    ASSERT_NE(cam, nullptr);
    // From -1, where all bits are set, clearing bit 4 leaves -17: each layer but that one.
    EXPECT_EQ(cam->cullingMask, ~(1 << 4));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::white());
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_EQ(cam->aspect(), mainCamera->aspect());
    EXPECT_EQ(cam->targetTexture, floor->m_ReflectionTexture);
    // The transform stays at the main camera's own place; the mirroring is found only in the view
    // matrix read below.
    EXPECT_LT((cam->transform()->position() - mainCamera->transform()->position()).magnitude(), 1e-4f);
    world.In([] {
        EXPECT_EQ(QualitySettings::pixelLightCount, 3);
        EXPECT_FALSE(GL::invertCulling);
        EXPECT_FALSE(CourtReflection::s_InsideRendering);
    });

    // The mirrored view: the camera (0, 5, -10) seen from below the plane y = 0.02.
    const Matrix4x4 view = cam->worldToCameraMatrix();
    // The inverse of a view matrix takes the camera-space origin to the eye's place in the world.
    // Height 5 mirrored in y = 0.02 gives 0.04 - 5 = -4.96, and z stays -10 because the plane is
    // level.
    const Vector3 mirroredEye = view.inverse().MultiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR(mirroredEye.y, -5 + 2 * 0.02f, 1e-4f);
    EXPECT_NEAR(mirroredEye.z, -10, 1e-4f);

    // The floor's lookup: its object-space top centre lands where the main camera sees it.
    const Matrix4x4 proj = FloorMaterial()->GetMatrix("_ProjMatrix");
    // After the division by w the matrix gives viewport coordinates, so the result compares
    // directly with WorldToViewportPoint, with no step from the -1 to 1 range.
    Vector4 p = proj * Vector4(0, 0.5f, 0, 1);
    Vector3 screen = mainCamera->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(p.x / p.w, screen.x, 1e-4f);
    EXPECT_NEAR(p.y / p.w, screen.y, 1e-4f);
    // A second point away from the middle is needed: a wrong horizontal scale would leave the
    // centre, at x = 0, where it is. Half a unit in object space is 10 in the world here.
    Vector4 corner = proj * Vector4(0.5f, 0.5f, -0.5f, 1);  // (10, 0, -10) in the world
    Vector3 cornerScreen = mainCamera->WorldToViewportPoint({10, 0, -10});
    EXPECT_NEAR(corner.x / corner.w, cornerScreen.x, 1e-4f);
}

TEST_F(Reflection, DisablingDestroysTheTextureAndTheNextPassMakesANewOneOnTheSameCamera) {
    LoadAt(3);
    world.Step();
    Camera* cam = floor->reflectionCamera.get();
    // A weak pointer watches the texture without keeping it alive; a shared one would itself stop
    // expired() from turning true.
    std::weak_ptr<RenderTexture> old = floor->m_ReflectionTexture;
    floor->SetEnabled(false);
    EXPECT_EQ(floor->m_ReflectionTexture, nullptr);
    EXPECT_TRUE(old.expired());  // the floor's material lets go of it too
    // A frame with the component off must not bring the texture back.
    world.Step();
    EXPECT_EQ(floor->m_ReflectionTexture, nullptr);
    floor->SetEnabled(true);
    world.Step();
    ASSERT_NE(floor->m_ReflectionTexture, nullptr);
    EXPECT_EQ(floor->m_ReflectionTexture->name, "__MirrorReflection" + std::to_string(floor->GetInstanceID()));
    // Disabling gives up the texture alone; the camera object survives and is used again.
    EXPECT_EQ(floor->reflectionCamera.get(), cam);
    EXPECT_EQ(FloorMaterial()->GetTexture("_ReflectionTex"), floor->m_ReflectionTexture);
}

TEST_F(Reflection, AFloorWithACameraAmongItsChildrenReflectsThroughIt) {
    LoadAt(3);
    GameObject* own = GameObject::Create("Own Mirror");
    own->transform()->SetParent(floor->transform());
    Camera* ownCamera = own->AddComponent<Camera>();
    // Added before the first step, since that is when the floor settles on its camera, and
    // disabled like the one the floor would make itself.
    ownCamera->SetEnabled(false);
    world.Step();
    EXPECT_EQ(floor->reflectionCamera.get(), ownCamera);
    // A camera found among the children is taken as it is: no blur is added to it and no second
    // camera object appears.
    EXPECT_EQ(own->GetComponent<BlurEffect>(), nullptr);
    EXPECT_EQ(floor->transform()->childCount(), 1);
}

// The court itself also puts its surface on "VertexLit" at the low levels (after the reflection's
// "Mobile/VertexLit"); both are the same plain lit shader.
TEST(CourtFloor, TheRealCourtReflectsFromLevelTwoAndDrawsPlainVertexLitBelow) {
    struct Case {
        int level;
        bool reflects;
        const char* shader;
    } cases[] = {{0, false, "VertexLit"}, {1, false, "VertexLit"}, {2, true, "FX/Mirror Reflection"}};
    // Each case gets a fresh world, so no material or texture carries over from the level before.
    for (const Case& c : cases) {
        TestWorld world(ContentDir());
        world.engine().GetModule<RenderModule>();
        world.In([&] { QualitySettings::SetQualityLevel(c.level); });
        ASSERT_TRUE(world.Load("Court-1000"));
        // The court scene is loaded on its own, so the test supplies the viewing camera that the
        // floor's pass mirrors. It stands 20 up and 60 back on -z, facing +z toward the court.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 20, -60});
        cam->AddComponent<Camera>();
        world.Step();
        GameObject* surface = world.Find("Court/Surface");
        CourtReflection* reflection = surface->GetComponent<CourtReflection>();
        ASSERT_NE(reflection, nullptr);
        EXPECT_EQ(reflection->enabled(), c.reflects) << c.level;
        EXPECT_EQ(reflection->m_ReflectionTexture != nullptr, c.reflects) << c.level;
        EXPECT_EQ(surface->GetComponent<Renderer>()->sharedMaterial()->shader()->name, c.shader) << c.level;
    }
}

// Every team's court, not only the first: the floor an arcade game is played on reflects at the
// levels that keep reflections and is plainly lit below them.
TEST(CourtFloor, EveryDressingsFloorReflectsAtTheLevelsThatKeepReflections) {
    const std::vector<std::string> courts = CourtDressingScenes();
    for (const std::string& scene : courts) {
        // One level from each side of the threshold at 2.
        for (int level : {1, 3}) {
            SCOPED_TRACE(scene + " at level " + std::to_string(level));
            TestWorld world(ContentDir());
            world.engine().GetModule<RenderModule>();
            world.In([&] { QualitySettings::SetQualityLevel(level); });
            ASSERT_TRUE(world.Load(scene));
            GameObject* cam = GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform()->SetPosition({0, 20, -60});
            cam->AddComponent<Camera>();
            world.Step();
            GameObject* surface = world.Find("Court/Surface");
            ASSERT_NE(surface, nullptr);
            CourtReflection* reflection = surface->GetComponent<CourtReflection>();
            ASSERT_NE(reflection, nullptr) << "the floor has no reflection";
            EXPECT_EQ(reflection->m_ReflectionTexture != nullptr, level >= 2);
            EXPECT_EQ(surface->GetComponent<Renderer>()->sharedMaterial()->shader()->name,
                      level >= 2 ? "FX/Mirror Reflection" : "VertexLit");
        }
    }
    // Also guards the loop: an empty list of courts would otherwise pass without checking a floor.
    EXPECT_EQ(courts.size(), 12u);
}

// In an arcade game on the shipped court the mirrored pass, culled to what the floor can show, still
// draws every part of a player the camera shows whose image in the floor lies on its picture, and
// leaves out the lines painted on the floor, which the camera draws.
TEST(CourtFloor, InPlayTheMirrorDrawsThePlayersOnTheCourtAndNotTheLinesPaintedOnIt) {
    GameWorld world(GameType::Arcade, 3, [] {
        CloudPrefs::SetInt("FinishedTutorial", 1);
        QualitySettings::SetQualityLevel(3);
    });
    ASSERT_TRUE(world.ok());
    // The render module takes ownership of the recorder; the raw pointer kept here is good only
    // while that backend stays installed.
    auto* recorder = world.In([] {
        auto owned = std::make_unique<DrawRecorder>();
        DrawRecorder* kept = owned.get();
        RenderModule::Get().SetBackend(std::move(owned));
        return kept;
    });
    ASSERT_TRUE(world.RunUntilActive());
    world.playing = true;
    CourtReflection* floor = world.Find("Court/Surface")->GetComponent<CourtReflection>();
    ASSERT_TRUE(floor->enabled());
    // Height of the mirror plane, used below both to reflect a part and to find where the floor
    // shows it.
    const float planeY = floor->transform()->position().y + floor->m_ClipPlaneOffset;
    const Bounds floorBox = floor->GetComponent<Renderer>()->bounds();
    std::vector<Renderer*> lines;
    for (Renderer* r : world.Find("Court/Lines")->GetComponentsInChildren<Renderer>())
        if (r->enabled()) lines.push_back(r);
    ASSERT_EQ(lines.size(), 2u);
    int players = 0;
    for (int sample = 0; sample < 4; ++sample) {
        world.Run(1.5f);
        // Cleared just before a single step, so the lists hold one frame's draws and not those of
        // the run before it.
        recorder->Clear();
        world.Step();
        const auto& mirror = recorder->mirrored;
        // An empty mirror list would let the checks that the lines are absent pass without
        // meaning.
        ASSERT_FALSE(mirror.empty());
        for (Renderer* line : lines) {
            // Being drawn upright shows that the line is in view, so its absence from the mirror
            // comes from the mirror's own culling.
            EXPECT_TRUE(DrawRecorder::Holds(recorder->upright, *line)) << "sample " << sample;
            EXPECT_FALSE(DrawRecorder::Holds(mirror, *line)) << "sample " << sample << ": a line painted on the floor";
        }
        for (int num = 0; num < 4; ++num) {
            Player* player = world.In([&] { return PlayerManager::i()->PlayerForNum(num); });
            ASSERT_NE(player, nullptr);
            int parts = 0;
            for (Renderer* r : player->gameObject()->GetComponentsInChildren<Renderer>()) {
                // Parts that touch or dip below the plane, and parts the camera itself does not
                // draw, make no claim on the mirror.
                if (r->bounds().min().y <= planeY || !DrawRecorder::Holds(recorder->upright, *r)) continue;
                // Its image in the floor, where the camera's picture holds it and the floor lies
                // between the two.
                Vector3 image = r->bounds().center;
                // Reflection in a level plane: with the plane at 0.02, a centre at height 3 has
                // its image at 0.04 - 3 = -2.96.
                image.y = 2 * planeY - image.y;
                const Vector3 seen = world.In([&] { return Camera::main()->WorldToViewportPoint(image); });
                if (seen.z <= 0 || seen.x < 0 || seen.x > 1 || seen.y < 0 || seen.y > 1) continue;
                const Vector3 eye = world.In([] { return Camera::main()->transform()->position(); });
                // Where the line from the eye to the image crosses the plane. With the eye at 10,
                // the plane at 0 and the image at -2, the fraction is 10 / 12, about 0.83 of the
                // way. The image lies below the plane, so for an eye above it the divisor is
                // positive.
                const Vector3 onFloor = eye + (image - eye) * ((eye.y - planeY) / (eye.y - image.y));
                // A crossing outside the floor's box means the image would appear beside the
                // floor, where nothing reflects it.
                if (onFloor.x < floorBox.min().x || onFloor.x > floorBox.max().x || onFloor.z < floorBox.min().z ||
                    onFloor.z > floorBox.max().z)
                    continue;
                ++parts;
                EXPECT_TRUE(DrawRecorder::Holds(mirror, *r)) << "sample " << sample << ": " << r->gameObject()->name()
                                                          << " of player " << num;
                // The part must appear in the mirror, but not with its own mesh when that has more
                // segments than the cap. The search goes by mesh, so it covers each mirrored draw
                // and not just this renderer's.
                const Mesh* own = r->DrawMesh();
                if (own->primitiveSegments() > CourtReflection::kMirrorRoundSegments) {
                    EXPECT_FALSE(std::any_of(mirror.begin(), mirror.end(), [&](const auto& d) { return d.mesh == own; }))
                        << r->gameObject()->name() << ": round parts are drawn coarser in the blurred mirror";
                }
            }
            // Adds one when at least four parts of this player passed the filters in this sample.
            players += parts > 3;
        }
    }
    // Four samples of four players give at most 16, so 12 is three quarters. Without this floor,
    // filters that skipped everything would let the test pass.
    EXPECT_GE(players, 12) << "the camera shows most players most of the time";
}

TEST(ReflectionMath, TheMirrorAndTheObliqueNearPlaneFollowGlClipSpace) {
    // A plane is held as normal and offset, with n·p + w = 0 on it. Height 2 mirrored in 0.5
    // becomes 2 * 0.5 - 2 = -1, while x and z keep their values.
    const Vector4 plane(0, 1, 0, -0.5f);  // y = 0.5
    const Matrix4x4 r = CourtReflection::CalculateReflectionMatrix(plane);
    const Vector3 mirrored = r.MultiplyPoint3x4({1, 2, 3});
    EXPECT_NEAR(mirrored.x, 1, 1e-6f);
    EXPECT_NEAR(mirrored.y, -1, 1e-6f);
    EXPECT_NEAR(mirrored.z, 3, 1e-6f);

    // Camera space: +z forward. A clip plane tilted across the view; points on it go to depth -1,
    // points behind it beyond -1 (clipped), and the far corner on the plane's side stays at +1.
    struct Case {
        Vector4 clip;
    } cases[] = {{{0, 0.6f, 0.8f, -4}}, {{0.3f, -0.5f, 0.81f, -6}}, {{0, 0, 1, -2}}};
    for (const Case& c : cases) {
        Matrix4x4 proj = Matrix4x4::Perspective(40, 1.5f, 0.3f, 100);
        const Matrix4x4 original = proj;
        // The matrix is changed in place, which is why a copy of the original was taken first.
        CourtReflection::CalculateObliqueMatrix(proj, c.clip);
        const Vector3 n(c.clip.x, c.clip.y, c.clip.z);
        // The plane's point nearest the camera. The division by the squared length matters because
        // the second normal is not of unit length; for (0, 0, 1, -2) the point is (0, 0, 2).
        const Vector3 onPlane = n * (-c.clip.w / n.sqrMagnitude());
        auto ndcZ = [&](const Vector3& p) {
            Vector4 clip = proj * Vector4(p, 1);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(ndcZ(onPlane), -1, 1e-3f);
        // Half a normal either way stays in front of the camera, at z 1.5 and 2.5 for the last
        // plane, so w keeps its sign and the depths can be compared.
        EXPECT_LT(ndcZ(onPlane - n * 0.5f), -1);
        EXPECT_GT(ndcZ(onPlane + n * 0.5f), -1);
        // x, y and w rows are the original's: the picture does not move.
        for (int col = 0; col < 4; ++col) {
            // Exact equality, with no tolerance: these rows must be left untouched, not recomputed
            // to something close.
            EXPECT_EQ(proj(0, col), original(0, col));
            EXPECT_EQ(proj(3, col), original(3, col));
        }
        // The signs of the plane's x and y choose the far corner, and a zero picks the middle:
        // (0.3, -0.5) gives (1, -1, 1, 1). Taken back through the original projection it is left
        // undivided, since scaling a homogeneous point does not change the final z / w.
        Vector4 farCorner = original.inverse() * Vector4(c.clip.x > 0 ? 1.f : (c.clip.x < 0 ? -1.f : 0.f),
                                                          c.clip.y > 0 ? 1.f : (c.clip.y < 0 ? -1.f : 0.f), 1, 1);
        Vector4 fc = proj * farCorner;
        EXPECT_NEAR(fc.z / fc.w, 1, 1e-3f);
    }
}

}  // namespace
}  // namespace cs::test
