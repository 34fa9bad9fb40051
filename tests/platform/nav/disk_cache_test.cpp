// Built nav mesh data kept on disk between runs: a kept file is used instead of a build, and a file
// that does not hold this geometry's data (damaged, cut short, another input) is built and written
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

/// A world whose court has a block at blockX; true when an agent there can plan a walk.
bool BuildCourt(float blockX) {
    TestWorld world;
    GameObject* court = GameObject::Create("Court");
    auto* surface = court->AddComponent<NavMeshSurface>();
    surface->size = {20, 0, 10};
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(court->transform());
    block->transform()->SetPosition({blockX, 1, 0});
    block->AddComponent<BoxCollider>()->SetSize({1, 2, 4});
    NavMeshWorld::Get().SurfaceEnabled(surface);
    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition({-8, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    return agent->isOnNavMesh() && agent->SetDestination({8, 0, 0});
}

/// Builds other courts until the process's own copies no longer hold the court at blockX.
void ForgetInMemory() {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(BuildCourt(-5.0f + 0.25f * static_cast<float>(i)));
}

std::vector<char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NavMeshDiskCache, AKeptFileIsUsedAndAWrongOneIsBuiltAgain) {
    TempFolder data;
    const fs::path folder = fs::path(data.path()) / "cache";
    NavMeshWorld::SetDiskCacheFolder(folder.string());
    constexpr float kBlock = 3.125f;  // a court no other test builds
    ASSERT_TRUE(BuildCourt(kBlock));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "one file for the one court";
    const fs::path file = files[0];
    const std::vector<char> built = Bytes(file);

    struct Case {
        const char* what;
        void (*spoil)(std::vector<char>&);
    };
    const Case cases[] = {
        {"as written", [](std::vector<char>&) {}},
        {"a byte of the data changed", [](std::vector<char>& b) { b[b.size() - 40] ^= 0x5a; }},
        {"another input under its name", [](std::vector<char>& b) { b[24] ^= 0x01; }},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        ForgetInMemory();
        std::vector<char> spoilt = built;
        c.spoil(spoilt);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
        }
        const auto written = fs::last_write_time(file);
        EXPECT_TRUE(BuildCourt(kBlock)) << c.what;
        EXPECT_EQ(Bytes(file), built) << c.what;
        if (spoilt == built) {
            EXPECT_EQ(fs::last_write_time(file), written) << "a good file is read, not written again";
        }
    }
    NavMeshWorld::SetDiskCacheFolder("");
}

}  // namespace
}  // namespace cs::test
