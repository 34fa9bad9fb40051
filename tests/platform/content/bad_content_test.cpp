// Malformed content as a hostile player could write it: every case fails its load with one message
// naming the file, the JSON path and the problem, and nothing is left half-built.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// The path is borrowed, so the string behind it must outlive the File. The text is a std::string
// because some cases hold binary data with NUL bytes.
struct File {
    const char* path;
    std::string text;
};

/// A content folder written for one case; the scene to load is scenes/S.json.
class ContentFolder {
public:
    // Writes the files in list order, so when a path appears twice the later text wins; the image
    // test relies on this to replace a material. The two folders are made even when no file needs
    // them, because some cases name a folder where a file belongs. Creating a folder that already
    // exists does no harm.
    explicit ContentFolder(const std::vector<File>& files) {
        for (const File& f : files) Write(f.path, f.text);
        std::filesystem::create_directories(root() + "/sounds");
        std::filesystem::create_directories(root() + "/textures");
    }
    void Write(const std::string& relative, const std::string& text) const {
        const std::string full = root() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // Binary mode keeps the bytes as given. In text mode some platforms would rewrite the line
        // ends inside a PNG signature. Opening the stream also empties a file that was written
        // before.
        std::ofstream(full, std::ios::binary) << text;
    }
    const std::string& root() const { return dir_.path(); }

private:
    TempFolder dir_;
};

/// Loads scenes/S.json from the files; returns the error (empty when it loaded).
std::string LoadError(const std::vector<File>& files) {
    // Declared before the world, so it is destroyed after it and the folder object lasts as long
    // as anything that reads from it.
    ContentFolder content(files);
    TestWorld world(content.root());
    std::string error;
    const bool loaded = SceneManager::Get().LoadSceneNow("S", LoadSceneMode::Single, error);
    // Success and an empty message must go together: a silent failure, or a message from a load
    // that worked, fails here in whichever test called this.
    EXPECT_EQ(loaded, error.empty());
    // The world starts without scenes, so after a failed load the list has to be empty again, and
    // after a good one it must not be.
    EXPECT_EQ(world.engine().scenes().empty(), !loaded) << "nothing half-loaded";
    return error;
}

// Takes the inside of the list, so a case can pass several objects separated by commas. They
// become /objects/0, /objects/1 and so on in the expected messages.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }
// One object named A with one component, which is why so many expected paths begin with
// /objects/0/components/0.
std::string WithComponent(const std::string& component) {
    return Scene(R"({"name": "A", "components": [)" + component + "]}");
}
// Builds from the inside out, with levels counting the wrappers around the leaf: Deep("{}", 2) is
// an N holding an N holding the empty object. With 300 levels it goes well past the cap of 256.
std::string Deep(const std::string& leaf, int levels) {
    std::string s = leaf;
    for (int i = 0; i < levels; ++i) s = R"({"name": "N", "children": [)" + s + "]}";
    return s;
}

TEST(BadContent, EachClassOfMalformedInputFailsWithFileJsonPathAndProblem) {
    // Names a clip file, so a case that uses this state also supplies clips/c.json, either good or
    // broken.
    const std::string kIdleState = R"({"name": "Idle", "clip": "clips/c.json"})";
    // The text in layerExtra lands directly after the layer's name and has to bring its own
    // leading comma, as in the weight case; an empty string adds nothing. The state goes in as the
    // first entry of the list, which gives paths such as /layers/0/states/0/speed.
    auto controller = [&](const std::string& layerExtra, const std::string& state) {
        return R"({"layers": [{"name": "L")" + layerExtra + R"(, "states": [)" + state + "]}]}";
    };
    // Starts a chain from scene to controller to clip. A fault further down must be reported under
    // the file that contains it, not under the scene.
    const std::string kAnimator = WithComponent(R"({"type": "Animator", "controller": "controllers/C.json"})");
    // A valid clip for the case where the controller is at fault, leaving the weight as the only
    // problem to report.
    const std::string kClip = R"({"length": 1, "loop": true})";
    // The numbers sit just beyond different limits. 1e400 does not fit a double, whose largest
    // value is about 1.8e308, while 1e39 fits a double but not a float, which ends near 3.4e38.
    // Values such as 1e30 fit both and are refused by the field's own range. Range messages print
    // six significant digits, so 2147483647 and 2147483648 both appear as 2.14748e+09.
    struct Case {
        const char* what;
        std::vector<File> files;
        // Matched as a part of the message. Rows can therefore leave out the file name or the
        // beginning of a path, and long enum lists are cut after their first names.
        const char* expected;
    } cases[] = {
        // numbers too large for a double, in every kind of file
        {"scene overflow", {{"scenes/S.json", Scene(R"({"name": "A", "position": [0, 1e400, 0]})")}},
         "scenes/S.json: /objects/0/position/1: number '1e400' is too large"},
        {"template overflow",
         {{"scenes/S.json", Scene(R"({"template": "T"})")}, {"templates/T.json", R"({"name": "T", "scale": [1, 1, -1e400]})"}},
         "templates/T.json: /scale/2: number '-1e400' is too large"},
        {"clip overflow", {{"scenes/S.json", kAnimator}, {"controllers/C.json", controller("", kIdleState)},
                           {"clips/c.json", R"({"length": 1e999})"}},
         "clips/c.json: /length: number '1e999' is too large"},
        {"controller overflow", {{"scenes/S.json", kAnimator}, {"controllers/C.json", controller(R"(, "weight": 1E+500)", kIdleState)},
                                 {"clips/c.json", kClip}},
         "controllers/C.json: /layers/0/weight: number '1E+500' is too large"},
        {"material overflow",
         {{"scenes/S.json", WithComponent(R"({"type": "MeshRenderer", "materials": ["materials/M.json"]})")},
          {"materials/M.json", R"({"shader": "VertexLit", "properties": {"_Color": [1, 0, 1e400, 1]}})"}},
         "materials/M.json: /properties/_Color/2: number '1e400' is too large"},
        {"beyond a float", {{"scenes/S.json", WithComponent(R"({"type": "AudioSource", "volume": 1e39})")}},
         "/objects/0/components/0/volume: number is out of range"},
        // asset paths naming nothing or a folder
        {"empty sound path", {{"scenes/S.json", WithComponent(R"({"type": "AudioSource", "clip": ""})")}},
         "/objects/0/components/0/clip: the asset path is empty"},
        {"sound folder", {{"scenes/S.json", WithComponent(R"({"type": "AudioSource", "clip": "sounds"})")}},
         "/objects/0/components/0/clip: asset path 'sounds' names a folder, not a file"},
        {"texture folder",
         {{"scenes/S.json", WithComponent(R"({"type": "MeshRenderer", "materials": ["materials/M.json"]})")},
          {"materials/M.json", R"({"shader": "Unlit/Texture", "properties": {"_MainTex": "textures/"}})"}},
         "/properties/_MainTex: asset path 'textures/' names a folder, not a file"},
        {"template outside", {{"scenes/S.json", Scene(R"({"template": "../scenes/S"})")}}, "/objects/0/template: template failed to load"},
        // references as objects with members of the wrong kind
        {"component as a number",
         {{"scenes/S.json", Scene(R"({"name": "B", "components": [{"type": "Rigidbody"}]},
                                    {"name": "A", "components": [{"type": "HingeJoint", "connectedBody": {"object": "B", "component": 5}}]})")}},
         "/objects/1/components/0/connectedBody/component: expected a component type name, found a number"},
        {"template component as a list",
         {{"scenes/S.json", WithComponent(R"({"type": "HingeJoint", "connectedBody": {"template": "T", "component": [1]}})")},
          {"templates/T.json", R"({"name": "T", "components": [{"type": "Rigidbody"}]})"}},
         "/connectedBody/component: expected a component type name, found a list"},
        // nesting
        {"deep children", {{"scenes/S.json", Scene(Deep("{}", 300))}}, "nested deeper than 256 levels"},
        // integers given huge floats, absurd rates and speeds
        {"layer 1e300", {{"scenes/S.json", Scene(R"({"name": "A", "layer": 1e300})")}}, "/objects/0/layer: integer out of range"},
        {"int past 2^31", {{"scenes/S.json", WithComponent(R"({"type": "Light", "cullingMask": 4294967296})")}},
         "/objects/0/components/0/cullingMask: integer out of range"},
        {"maxParticles 2^31", {{"scenes/S.json", WithComponent(R"({"type": "ParticleSystem", "maxParticles": 2147483648})")}},
         "/maxParticles: 2.14748e+09 is out of range (0 to 100000)"},
        {"emission 1e11", {{"scenes/S.json", WithComponent(R"({"type": "ParticleSystem", "emissionRate": 1e11})")}},
         "/emissionRate: 1e+11 is out of range (0 to 1e+06)"},
        {"animator speed 2^31", {{"scenes/S.json", WithComponent(R"({"type": "Animator", "speed": 2147483647.0})")}},
         "/objects/0/components/0/speed: 2.14748e+09 is out of range (-1000 to 1000)"},
        {"state speed", {{"scenes/S.json", kAnimator}, {"controllers/C.json", controller("", R"({"name": "I", "speed": 1e30})")}},
         "controllers/C.json: /layers/0/states/0/speed: 1e+30 is out of range (-1000 to 1000)"},
        {"near-zero loop", {{"scenes/S.json", kAnimator}, {"controllers/C.json", controller("", kIdleState)},
                            {"clips/c.json", R"({"length": 1e-30, "loop": true})"}},
         "clips/c.json: /length: the length must be at least 0.001 s"},
        {"solver iterations 2^31", {{"scenes/S.json", WithComponent(R"({"type": "PhysicsSettings", "solverIterations": 2147483647})")}},
         "/solverIterations: 2.14748e+09 is out of range (1 to 255)"},
        {"nav agent height", {{"scenes/S.json", WithComponent(R"({"type": "NavMeshSurface", "agentHeight": 1e30})")}},
         "/agentHeight: 1e+30 is out of range (0 to 1000)"},
        {"noise speed 1e30", {{"scenes/S.json", WithComponent(R"({"type": "Shake", "noiseSpeed": 1e30})")}},
         "/noiseSpeed: 1e+30 is out of range (-1000 to 1000)"},
        // enum fields take their names or a listed number
        {"enum name", {{"scenes/S.json", WithComponent(R"({"type": "Light", "lightType": "Sun"})")}},
         "/lightType: unknown value 'Sun' (expected Spot, Directional, Point)"},
        {"enum number", {{"scenes/S.json", WithComponent(R"({"type": "Light", "lightType": 7})")}},
         "/lightType: unknown value '7' (expected Spot, Directional, Point)"},
        {"enum kind", {{"scenes/S.json", WithComponent(R"({"type": "Light", "lightType": true})")}},
         "/lightType: expected one of Spot, Directional, Point, found a boolean"},
        {"flags outside", {{"scenes/S.json", WithComponent(R"({"type": "Rigidbody", "constraints": 1})")}},
         "/constraints: unknown value '1' (expected None, FreezePositionX,"},
        {"bone past the last", {{"scenes/S.json", WithComponent(R"({"type": "HumanoidRig", "parts": [{"bone": 19, "part": "P"}]})")}},
         "/parts/0/bone: unknown value '19' (expected Hips, Spine,"},
        {"interruption", {{"scenes/S.json", kAnimator},
                          {"controllers/C.json", controller("", R"({"name": "I", "transitions": [{"to": "I", "exitTime": 1, "interruption": "sideways"}]})")}},
         "/transitions/0/interruption: unknown value 'sideways' (expected none, source, destination, sourceThenDestination, destinationThenSource)"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.files);
        // A load that wrongly succeeds fails here too, since an empty message contains none of the
        // expected texts. The check is not fatal, so the remaining rows still run, and c.what
        // tells which row went wrong.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << " gave: " << error;
    }
}

TEST(BadContent, AFlagsEnumTakesANumberMadeOfItsBits) {
    // 116 is 64 + 32 + 16 + 4. Here the sum is accepted because each of its bits belongs to a
    // listed flag, whereas the table above expects a constraints value of 1 to be refused.
    ContentFolder content({{"scenes/S.json", WithComponent(R"({"type": "Rigidbody", "constraints": 116})")}});
    TestWorld world(content.root());
    ASSERT_TRUE(world.Load("S"));
    const auto c = world.Find("A")->GetComponent<Rigidbody>()->constraints();
    EXPECT_EQ(c, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

TEST(BadContent, AKeyWithANulPrintsWhole) {
    const std::string error = LoadError({{"scenes/S.json", Scene(R"({"name": "A", "k\u0000ey": 1})")}});
    // strlen stops at the first NUL, so equal lengths prove that the message contains none and
    // prints to its end.
    EXPECT_EQ(std::strlen(error.c_str()), error.size());
    // The key shows up twice, in the path and in the problem, and must be written as an escape in
    // both.
    EXPECT_TRUE(error.ends_with("scenes/S.json: /objects/0/k\\u0000ey: unknown object key 'k\\u0000ey'")) << error;
}

TEST(BadContent, TemplatesNestedThroughEachOtherStopAtTheDepthCap) {
    std::vector<File> files = {{"scenes/S.json", Scene(R"({"template": "T0"})")}};
    // Owns the strings that File::path points to. The list is completed before the first c_str()
    // is taken, because a growing vector moves its strings and could leave earlier pointers
    // dangling.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("templates/T" + std::to_string(i) + ".json");
    // Each template has one child made from the next: T0 uses T1, T1 uses T2. The 200 links can
    // exceed 256 levels only because a link adds more than one, for the child and for its
    // template. T199 names T200, which is not written, so a chain that got that far would give a
    // different message.
    for (int i = 0; i < 200; ++i)
        files.push_back({names[static_cast<size_t>(i)].c_str(),
                         R"({"name": "T", "children": [{"template": "T)" + std::to_string(i + 1) + R"("}]})"});
    const std::string error = LoadError(files);
    EXPECT_NE(error.find("objects nested deeper than 256 levels (children and templates)"), std::string::npos) << error;
}

/// A PNG whose header claims w x h pixels (stb_image reads the header before any pixel data).
std::string PngHeader(uint32_t w, uint32_t h) {
    // The length is passed explicitly, here and for the five bytes below. Those contain zeros, and
    // a plain literal would end at the first of them.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the high byte first: 8193 is 0x2001 and becomes 00 00 20 01.
    auto u32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    };
    // Length of the IHDR body: 4 bytes each for width and height, and 5 more.
    u32(13);
    s += "IHDR";
    u32(w);
    u32(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    u32(0);  // the checksum, which stb_image does not read
    return s;
}

// The files are 33 bytes long and hold no pixels, so the size in the message can only come from
// the header. The 8193 x 1 row shows that the limit applies to each side: its pixel count is tiny,
// yet one side is a single pixel over 8192.
TEST(BadContent, HugeImagesAreRefusedFromTheirHeader) {
    struct Case {
        uint32_t w, h;
        const char* expected;
    } cases[] = {
        {12000, 12000, "the image is 12000 x 12000 pixels (at most 8192 on a side)"},
        {8193, 1, "the image is 8193 x 1 pixels"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(
            {{"scenes/S.json", WithComponent(R"({"type": "MeshRenderer", "materials": ["materials/M.json"]})")},
             {"materials/M.json", R"({"shader": "Unlit/Texture", "properties": {"_MainTex": "textures/Big.png"}})"},
             {"textures/Big.png", PngHeader(c.w, c.h)}});
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(BadContent, AMessageAboutAnImageWhereItDoesNotBelongShowsItsBytesAsText) {
    // The lengths are explicit because the data contains NUL bytes; a literal without one would be
    // cut at the first.
    const std::string images[] = {
        PngHeader(4, 4) + std::string("\x00\x00\x00\x05IDAT\xde\xad\xbe\xef\x01", 13),  // no deflate stream
        std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\xff\xfe\x01\x80", 20),        // a header cut short
        std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x80\x81\x9f", 15),                // another format
    };
    for (const std::string& image : images) {
        // Each image is tried in two places, which makes six loads. As a material it reaches the
        // JSON reader, and as a texture the image decoder, and both build their messages from what
        // they find.
        for (const char* as : {"materials/M.json", "textures/T.png"}) {  // where a material or a texture belongs
            const std::string error = LoadError(
                {{"scenes/S.json", WithComponent(R"({"type": "MeshRenderer", "materials": ["materials/M.json"]})")},
                 {"materials/M.json", R"({"shader": "Unlit/Texture", "properties": {"_MainTex": "textures/T.png"}})"},
                 {as, image}});
            SCOPED_TRACE(as);
            EXPECT_NE(error.find(as), std::string::npos);
            for (char c : error) {
                const auto u = static_cast<unsigned char>(c);
                // Allows printable ASCII only, from the space to the tilde. Line breaks, NULs and
                // bytes from 0x80 up have to reach the message as escapes. The cast to unsigned
                // makes a failure report byte 0x89 as 137 even where char is signed.
                EXPECT_TRUE(u >= 0x20 && u < 0x7F) << "byte " << static_cast<int>(u);
            }
        }
    }
}

}  // namespace
}  // namespace cs::test
