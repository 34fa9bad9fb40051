// Analytics as JSON lines in the data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "support/TempFolder.h"

namespace cs::test {
namespace {

// Exercises an analytics writer that appends one JSON object per line and, when the file reaches
// its size cap, moves it to a ".1" name and starts afresh. The tests log events through it, then
// read the files back from disk with this helper and compare fields, sizes and log messages.
// Parsing here doesn't throw: a bad line fails the test but still takes its place in the result,
// so later indexes keep matching the lines. A file that can't be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        out.push_back(j);
    }
    return out;
}

TEST(JsonLinesAnalytics, EachCallIsOneValidJsonLineWithItsParameters) {
    TempFolder folder;
    // The injected clock makes the time field a fixed 1234.
    JsonLinesAnalytics a(folder.path(), JsonLinesAnalytics::kDefaultMaxBytes, [] { return int64_t{1234}; });
    a.StartSession("SECRETAPPKEY00000000");
    a.LogEvent("Game Start", {{"GameType", "GameTypePractice"}, {"TeamMatchNum", "TeamMatchNum-1"}});
    a.CustomEvent("Game Start", {{"GameType", "GameTypePractice"}});
    // An unescaped line break in the name would split the record in two, and bytes that aren't
    // UTF-8 make the JSON library's default dump throw, so both need handling before the line is
    // written.
    a.LogEvent("Odd \"text\"\n", {{"Bytes", std::string("bad \xff\xfe utf8")}, {"Quote", "a\"b\\c"}});
    a.LogEvent("Quennet", {});

    auto lines = ReadLines(a.path());
    // One session line plus four events; it has to be an ASSERT because the checks below index
    // into the list.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"], "session");
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["name"], "Game Start");
    EXPECT_EQ(lines[1]["time"], 1234);
    EXPECT_EQ(lines[1]["parameters"]["GameType"], "GameTypePractice");
    EXPECT_EQ(lines[1]["parameters"]["TeamMatchNum"], "TeamMatchNum-1");
    EXPECT_EQ(lines[2]["kind"], "custom");
    EXPECT_EQ(lines[3]["name"], "Odd \"text\"\n");
    EXPECT_EQ(lines[3]["parameters"]["Quote"], "a\"b\\c");
    EXPECT_TRUE(lines[4]["parameters"].empty());
    std::ifstream in(a.path());
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("SECRETAPPKEY"), std::string::npos);  // the app key is not written down
}

// At about 60 bytes an event, 30 events come to some 1800 bytes, enough to pass the 1000-byte
// limit once but not twice.
TEST(JsonLinesAnalytics, AFullFileIsRotatedAndNothingIsLost) {
    TempFolder folder;
    const size_t limit = 1000;
    int64_t t = 0;
    {
        // The clock reads t by reference, so the loop counter also serves as the time. The inner
        // scope destroys the writer before the files are measured.
        JsonLinesAnalytics a(folder.path(), limit, [&] { return t; });
        for (t = 0; t < 30; ++t) a.LogEvent("E", {{"N", std::to_string(t)}});
    }
    const std::string path = folder.path() + "/analytics.jsonl";
    EXPECT_LE(std::filesystem::file_size(path), limit);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), limit);
    // The newest lines are in the current file, the ones before them in the rotated one.
    auto recent = ReadLines(path), older = ReadLines(path + ".1");
    ASSERT_FALSE(recent.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(recent.back()["parameters"]["N"], "29");
    // The two files must join without a gap or a repeat: if the older one ends at 15, the current
    // one starts at 16.
    EXPECT_EQ(std::stoi(older.back()["parameters"]["N"].get<std::string>()) + 1,
              std::stoi(recent.front()["parameters"]["N"].get<std::string>()));
    // A new session appends to the current file.
    JsonLinesAnalytics again(folder.path(), limit, [] { return int64_t{99}; });
    again.LogEvent("Later", {});
    EXPECT_EQ(ReadLines(path).back()["name"], "Later");
}

// The cap holds whatever stands at the older file's name, with a line only when a rotation drops lines.
TEST(JsonLinesAnalytics, TheCapHoldsWhateverStandsAtTheOlderFilesName) {
    // make puts an obstacle at the ".1" name before the writer exists; keepsOlder tells whether a
    // rotated file can still take that place.
    struct Case {
        const char* what;
        void (*make)(const std::string& older);
        bool keepsOlder;
    };
    const Case cases[] = {
        {"an empty folder", [](const std::string& older) { std::filesystem::create_directory(older); }, true},
        {"a dangling link", [](const std::string& older) { std::filesystem::create_symlink(older + ".gone", older); }, true},
        {"a folder holding a file",
         [](const std::string& older) {
             // A folder with something in it can't be replaced by a rename or a plain remove, so
             // here rotation has to drop the old lines and leave the folder's content alone.
             std::filesystem::create_directory(older);
             std::ofstream(older + "/kept") << "mine";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.path() + "/analytics.jsonl";
        c.make(path + ".1");
        LogCapture log;
        int64_t t = 0;
        JsonLinesAnalytics a(folder.path(), 1000, [&] { return t; });
        for (t = 0; t < 300; ++t) a.LogEvent("E", {{"N", std::to_string(t)}});
        EXPECT_LE(std::filesystem::file_size(path), 1000u);
        // The newest event is kept even when the older lines had to be dropped.
        EXPECT_EQ(ReadLines(path).back()["parameters"]["N"], "299");
        // Counts the logged failures to keep a rotated file, not rotations as such, so it stays 0
        // where the obstacle gives way.
        const int rotations = log.CountContaining("could not be kept as " + path + ".1");
        if (c.keepsOlder) {
            EXPECT_EQ(rotations, 0);
            EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);
        } else {
            EXPECT_GT(rotations, 0);
            // 300 events of about 60 bytes make 18000 bytes, or roughly 18 rotations at this cap;
            // a message per event would go far beyond 30.
            EXPECT_LE(rotations, 30) << "a line a rotation (about 60 bytes an event), not one an event";
            EXPECT_TRUE(std::filesystem::exists(path + ".1/kept"));
        }
    }
}

TEST(JsonLinesAnalytics, AnUnwritableFolderLogsOnceAndPlayGoesOn) {
    TempFolder folder;
    const std::string blocker = folder.path() + "/file";
    std::ofstream(blocker) << "x";
    LogCapture log;
    // The parent of "sub" is a regular file, so the folder can't be created whatever rights the
    // test runs with.
    JsonLinesAnalytics a(blocker + "/sub", JsonLinesAnalytics::kDefaultMaxBytes);
    a.LogEvent("E", {});
    a.LogEvent("E", {});
    // Two events give a single message, so the failure is remembered rather than reported on each
    // call.
    EXPECT_EQ(log.CountContaining("could not be opened"), 1);
}

}  // namespace
}  // namespace cs::test
