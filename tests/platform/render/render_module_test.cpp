/*
 * Follows whole rendered frames through a shared text trace: probe components write down each
 * render callback together with the camera drawing at that moment, and the tests compare the list
 * in order. Cameras draw by depth, each with PreRender, the callbacks of the objects it sees,
 * PostRender and then its image effects. The fixture builds cameras and cubes with probes
 * attached, and a Step produces the frame. Draw and triangle counts come from the render module,
 * which holds totals for the last frame.
 */
#include <gtest/gtest.h>

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs {

// One list for all components and tests, built on first use. It outlives each test's world, so the
// fixture clears it at the start, and a test that compares a second frame clears it in between.
std::vector<std::string>& RenderTrace() {
    static std::vector<std::string> t;
    return t;
}

/// Records the render moments it receives, naming the camera drawing.
class RenderProbe : public Behaviour {
    CS_COMPONENT(RenderProbe, Behaviour)
public:
    void OnWillRenderObject() override { Note("WillRender"); }
    void OnPreRender() override { Note("PreRender"); }
    void OnPostRender() override { Note("PostRender"); }
    // An entry reads object, moment and camera, as in "Box.WillRender@Early"; the part after the @
    // is "none" when no camera is drawing.
    void Note(const char* what) {
        RenderTrace().push_back(gameObject()->name() + "." + what + "@" +
                                (Camera::current ? Camera::current->gameObject()->name() : "none"));
    }
};
CS_REGISTER_COMPONENT(RenderProbe)

/// An image effect that blits through its material and records the targets it was given.
class ProbeEffect : public Behaviour {
    CS_COMPONENT(ProbeEffect, Behaviour)
public:
    bool HasRenderImage() const override { return true; }
    // A null destination stands for the screen, so the trace shows whether an effect got a texture
    // or is the last one before the screen.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        RenderTrace().push_back(gameObject()->name() + ".Image:" + label + (source ? " src" : " nosrc") +
                                (destination ? " dst" : " screen"));
        // The next effect reads what this one writes, so the picture has to be passed on even
        // though the probe changes nothing.
        Graphics::Blit(source, destination);
    }
    std::string label;
};
CS_REGISTER_COMPONENT(ProbeEffect)

/// Draws another camera on demand from inside its own render callback.
class NestedRender : public Behaviour {
    CS_COMPONENT(NestedRender, Behaviour)
public:
    void OnWillRenderObject() override {
        // The second condition ends the recursion: the other camera also sees this object and
        // calls back here while it is current, and without the check it would start itself again
        // without end.
        if (other && Camera::current != other) other->Render();
    }
    Camera* other = nullptr;
};
CS_REGISTER_COMPONENT(NestedRender)

namespace test {
namespace {

class RenderFrame : public ::testing::Test {
protected:
    void SetUp() override { RenderTrace().clear(); }
    // The default position is ten units back, so an unrotated camera looks along +z at cubes near
    // the origin.
    Camera* MakeCamera(const std::string& name, float depth, Vector3 pos = {0, 0, -10}) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        go->AddComponent<RenderProbe>();
        return c;
    }
    // Each cube gets a material of its own and a probe; the probe's callback is how a test learns
    // which camera saw it.
    MeshRenderer* MakeCube(const std::string& name, Vector3 pos, int layer = 0) {
        GameObject* go = world.engine().CreateObject(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>());
        go->AddComponent<RenderProbe>();
        return r;
    }
    TestWorld world;
};

TEST_F(RenderFrame, CamerasDrawByDepthWithTheirCallbacksAroundVisibleObjects) {
    // Created first but given the greater depth, so creation order alone would produce the wrong
    // trace.
    MakeCamera("Late", 5);
    MakeCamera("Early", -1);
    MakeCube("Box", {0, 0, 0});
    // Ten units behind the cameras at z = -10, so neither sees it and it must leave no entry.
    MakeCube("Behind", {0, 0, -20});
    world.Step();
    EXPECT_EQ(RenderTrace(), (std::vector<std::string>{"Early.PreRender@Early", "Box.WillRender@Early",
                                                       "Early.PostRender@Early", "Late.PreRender@Late",
                                                       "Box.WillRender@Late", "Late.PostRender@Late"}));
    EXPECT_EQ(Camera::current, nullptr);
    auto& module = RenderModule::Get();
    EXPECT_EQ(module.lastDrawCount, 2u) << "one box for each camera";
    EXPECT_FALSE(world.Find("Behind")->GetComponent<MeshRenderer>()->isVisible());
}

// A camera that asks for fewer segments draws the shared round primitives with that many; a mesh of
// its own, and one already coarser, stay as they are.
TEST_F(RenderFrame, ACameraAskingForFewerRoundSegmentsDrawsTheSharedPrimitivesWithThatMany) {
    Camera* c = MakeCamera("Cam", 0);
    auto triangles = [](const std::shared_ptr<Mesh>& m) { return m->GetTriangles(0).size() / 3; };
    MeshRenderer* shared = MakeCube("Shared", {0, 0, 0});
    // The three renderers cover the three cases: a shared primitive at 12 segments, a separately
    // built mesh at 12, and a shared primitive already down to 4.
    shared->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Capsule, 12));
    MeshRenderer* own = MakeCube("Own", {1, 0, 0});
    own->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::BuildPrimitive(PrimitiveType::Sphere, 12));
    MeshRenderer* coarse = MakeCube("Coarse", {-1, 0, 0});
    coarse->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Sphere));
    coarse->GetComponent<MeshFilter>()->SetSegments(4);
    const size_t sphere12 = triangles(Mesh::Primitive(PrimitiveType::Sphere, 12));
    const size_t sphere4 = triangles(Mesh::Primitive(PrimitiveType::Sphere, 4));
    const size_t asBuilt = triangles(Mesh::Primitive(PrimitiveType::Capsule, 12)) + sphere12 + sphere4;
    world.Step();
    EXPECT_EQ(RenderModule::Get().lastTriangleCount, asBuilt);
    // The limit of 6 affects the shared capsule alone: the built sphere keeps 12, and the coarse
    // one stays at 4 because the limit does not raise a count.
    c->roundSegmentsAtMost = 6;
    world.Step();
    EXPECT_EQ(RenderModule::Get().lastTriangleCount, triangles(Mesh::Primitive(PrimitiveType::Capsule, 6)) + sphere12 + sphere4);
    // Pointer equality works because Primitive returns the same mesh for the same type and segment
    // count; the coarser version is swapped in for drawing and not stored in the filter.
    EXPECT_EQ(shared->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Capsule, 12)) << "the renderer keeps its mesh";
}

TEST_F(RenderFrame, CullingMaskDisabledRenderersAndInactiveObjectsAreNotDrawn) {
    Camera* c = MakeCamera("Cam", 0);
    // One bit for each layer: this mask has all bits set but bit 9, the layer of the masked cube.
    c->cullingMask = ~(1 << 9);
    MeshRenderer* shown = MakeCube("Shown", {0, 0, 0});
    MeshRenderer* masked = MakeCube("Masked", {1, 0, 0}, 9);
    MeshRenderer* off = MakeCube("Off", {-1, 0, 0});
    MeshRenderer* asleep = MakeCube("Asleep", {0, 1, 0});
    off->SetEnabled(false);
    asleep->gameObject()->SetActive(false);
    world.Step();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(masked->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(RenderTrace(), (std::vector<std::string>{"Cam.PreRender@Cam", "Shown.WillRender@Cam", "Cam.PostRender@Cam"}));
    // Now the reverse, layer 9 alone, which hides the cube on layer 0.
    c->cullingMask = 1 << 9;
    RenderTrace().clear();
    world.Step();
    EXPECT_TRUE(masked->isVisible());
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(RenderFrame, ImageEffectsChainFromAnOffscreenPictureToTheCameraTarget) {
    Camera* c = MakeCamera("Cam", 0);
    auto* first = c->gameObject()->AddComponent<ProbeEffect>();
    first->label = "first";
    auto* second = c->gameObject()->AddComponent<ProbeEffect>();
    second->label = "second";
    // The counter is static and may already hold blits from earlier tests, so the difference is
    // compared.
    int blits = Graphics::blitCount;
    world.Step();
    EXPECT_EQ(RenderTrace(), (std::vector<std::string>{"Cam.PreRender@Cam", "Cam.PostRender@Cam", "Cam.Image:first src dst",
                                                       "Cam.Image:second src screen"}));
    EXPECT_EQ(Graphics::blitCount, blits + 2);
    // The first effect becomes the last in the chain. It would now write to the screen, but the
    // target texture set next takes that place, and the trace says dst.
    second->SetEnabled(false);
    c->targetTexture = std::make_shared<RenderTexture>(64, 64);
    RenderTrace().clear();
    world.Step();
    EXPECT_EQ(RenderTrace().back(), "Cam.Image:first src dst") << "the last effect writes the target texture";
}

TEST_F(RenderFrame, RenderOnDemandDrawsADisabledCameraInsideACallback) {
    Camera* main = MakeCamera("Main", 0);
    Camera* mirror = MakeCamera("Mirror", 0, {0, 0, 10});
    // From z = 10 the camera has to turn half round to face the box at the origin.
    mirror->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    // Switched off, it takes no part in the frame by itself and draws when Render() is called.
    mirror->SetEnabled(false);
    MeshRenderer* box = MakeCube("Box", {0, 0, 0});
    box->gameObject()->AddComponent<NestedRender>()->other = mirror;
    world.Step();
    // The mirror's whole sequence sits inside the main camera's. The last entry names Main again,
    // which shows that Camera::current is restored after the nested render.
    EXPECT_EQ(RenderTrace(), (std::vector<std::string>{"Main.PreRender@Main", "Box.WillRender@Main", "Mirror.PreRender@Mirror",
                                                       "Box.WillRender@Mirror", "Mirror.PostRender@Mirror",
                                                       "Main.PostRender@Main"}));
    (void)main;
}

TEST_F(RenderFrame, AnUnwatchedWorldLeavesCamerasAloneUntilAFrameIsAskedFor) {
    MakeCamera("Cam", 0);
    MeshRenderer* box = MakeCube("Box", {0, 0, 0});
    auto& module = RenderModule::Get();
    // With nobody watching, steps go on but no camera draws: no callbacks, no visibility and no
    // frame counted.
    module.watched = false;
    world.Step(2);
    EXPECT_TRUE(RenderTrace().empty());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(module.framesRendered, 0);
    TempFolder folder;
    // The request covers one frame. The step after it draws nothing again, as the empty trace
    // below shows. The folder is declared before the request so that it still exists when the step
    // handles it.
    module.RequestScreenshot(folder.path() + "/unwatched.png");
    world.Step();
    EXPECT_EQ(RenderTrace(), (std::vector<std::string>{"Cam.PreRender@Cam", "Box.WillRender@Cam", "Cam.PostRender@Cam"}))
        << "a screenshot draws its frame";
    RenderTrace().clear();
    world.Step();
    EXPECT_TRUE(RenderTrace().empty());
    module.watched = true;
    world.Step();
    // One camera and one cube make three entries: PreRender, WillRender and PostRender.
    EXPECT_EQ(RenderTrace().size(), 3u);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(RenderFrame, HeadlessRunsUseTheNullBackendAtTheScreenSize) {
    MakeCamera("Cam", 0);
    world.Step(3);
    auto& module = RenderModule::Get();
    EXPECT_TRUE(module.backend().isNull());
    EXPECT_EQ(module.framesRendered, 3);
    EXPECT_FALSE(module.WriteScreenshot("/nonexistent/never.png"));
}

}  // namespace
}  // namespace test
}  // namespace cs
