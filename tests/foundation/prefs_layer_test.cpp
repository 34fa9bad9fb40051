#include <gtest/gtest.h>

#include "PrefsSandbox.h"
#include "foundation/CheckedPrefs.h"
#include "foundation/CloudPrefs.h"
#include "foundation/DictionaryToString.h"
#include "platform/core/Log.h"
#include "platform/prefs/Md5.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs::test {
namespace {

class CheckedValues : public ::testing::Test {
protected:
    PrefsSandbox sandbox;
    LogCapture log;
};

TEST_F(CheckedValues, CheckedIntRoundTripsAndReadsTheDefaultAfterTampering) {
    CloudPrefs::SetIntX("Currency", 750);
    sandbox.Restart();
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 500), 750);
    EXPECT_EQ(PlayerPrefs::GetString("Currencycheck"), Md5Hex(std::string("Currency750") + CloudPrefs::kDefaultSalt));

    PlayerPrefs::SetInt("Currency", 9999);  // plain write: no new check
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 500), 500);

    CloudPrefs::SetIntX("Currency", 750);
    PlayerPrefs::SetString("Currencycheck", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 500), 500);

    CloudPrefs::SetIntX("Currency", 750);
    PlayerPrefs::DeleteKey("Currencycheck");
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 500), 500);
    EXPECT_EQ(log.lines().size(), 0u);  // a failed check is silent
}

TEST_F(CheckedValues, NegativeIntsAndStringsRoundTrip) {
    CloudPrefs::SetIntX("LevelProgress", -42);
    EXPECT_EQ(CloudPrefs::GetIntX("LevelProgress", 0), -42);
    CheckedPrefs::SetString("DefaultName", "J\xC3\xBCrgen");
    EXPECT_EQ(CheckedPrefs::GetString("DefaultName", "x"), "J\xC3\xBCrgen");
    EXPECT_EQ(CloudPrefs::GetStringX("DefaultName", "x"), "J\xC3\xBCrgen");
}

TEST_F(CheckedValues, UncheckedStringReadReturnsTamperedTextWhileCheckedReadGivesDefault) {
    CloudPrefs::SetStringX("Team", "Hawks");
    PlayerPrefs::SetString("Team", "Bulls");
    EXPECT_EQ(CloudPrefs::GetStringX("Team"), "Bulls");
    EXPECT_EQ(CloudPrefs::GetStringX("Team", "none"), "none");
    EXPECT_EQ(CheckedPrefs::GetString("Team", "none"), "none");
}

TEST_F(CheckedValues, CheckedPrefsReadsDefaultForAbsentOrPlainKeys) {
    EXPECT_EQ(CheckedPrefs::GetInt("VersionNumber", 3), 3);
    EXPECT_EQ(CheckedPrefs::GetInt("VersionNumber"), 0);
    PlayerPrefs::SetInt("VersionNumber", 110);
    EXPECT_EQ(CheckedPrefs::GetInt("VersionNumber", 3), 3);
    CheckedPrefs::SetInt("VersionNumber", 110);
    EXPECT_EQ(CheckedPrefs::GetInt("VersionNumber", 3), 110);
    EXPECT_EQ(CloudPrefs::GetIntX("VersionNumber", 3), 110);  // both classes share one check form
}

TEST_F(CheckedValues, AnotherSaltMakesEveryCheckedValueReadAsItsDefault) {
    CloudPrefs::SetIntX("CurrentLevel", 7);
    CloudPrefs::SetSalt("zzzzz");
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 1), 1);
    CloudPrefs::SetSalt(CloudPrefs::kDefaultSalt);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 1), 7);
    EXPECT_EQ(std::string(CloudPrefs::kDefaultSalt).size(), 5u);
}

TEST_F(CheckedValues, CheckTextIsMd5OfTextAndSalt) {
    CloudPrefs::SetSalt("abcde");
    EXPECT_EQ(CloudPrefs::MD5("Currency750"), Md5Hex("Currency750abcde"));
    EXPECT_EQ(CheckedPrefs::MD5(""), Md5Hex("abcde"));
    EXPECT_EQ(CloudPrefs::MD5("x").size(), 32u);
}

class Arrays : public CheckedValues {};

TEST_F(Arrays, IntArrayTextAndParseFailures) {
    CloudPrefs::SetIntArray("UnlockedTeams", {1000, 1003, 1007});
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedTeams"), "1000|1003|1007");
    EXPECT_EQ(CloudPrefs::GetIntArray("UnlockedTeams"), (std::vector<int>{1000, 1003, 1007}));
    PlayerPrefs::SetString("UnlockedTeams", "1000|x|1007");
    EXPECT_EQ(CloudPrefs::GetIntArray("UnlockedTeams"), (std::vector<int>{1000, 1007}));
    EXPECT_EQ(log.Count("failed to parse: x for: UnlockedTeams"), 1);
}

TEST_F(Arrays, EmptyArraysReadBackEmptyWithoutParseLines) {
    CloudPrefs::SetIntArray("UnlockedDunks", {});
    CloudPrefs::SetStringArray("Names", {});
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedDunks", "absent"), "");
    EXPECT_TRUE(CloudPrefs::GetIntArray("UnlockedDunks").empty());
    EXPECT_TRUE(CloudPrefs::GetStringArray("Names").empty());
    CheckedPrefs::SetIntArray("CheckedInts", {});
    EXPECT_TRUE(CheckedPrefs::GetIntArray("CheckedInts").empty());
    EXPECT_TRUE(CloudPrefs::GetIntArray("Absent").empty());
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(Arrays, StringArraysAndCheckedArrays) {
    CloudPrefs::SetStringArray("Names", {"a", "", "c"});
    EXPECT_EQ(CloudPrefs::GetStringArray("Names"), (std::vector<std::string>{"a", "", "c"}));
    CheckedPrefs::SetIntArray("Record", {3, -1});
    EXPECT_EQ(CheckedPrefs::GetIntArray("Record"), (std::vector<int>{3, -1}));
    CheckedPrefs::SetStringArray("Words", {"x", "y"});
    EXPECT_EQ(CheckedPrefs::GetStringArray("Words"), (std::vector<std::string>{"x", "y"}));
    PlayerPrefs::SetString("Words", "x|y|z");  // tampered: the check fails
    EXPECT_TRUE(CheckedPrefs::GetStringArray("Words").empty());
    CheckedPrefs::SetString("Record", "3|q");
    EXPECT_EQ(CheckedPrefs::GetIntArray("Record"), (std::vector<int>{3}));
    EXPECT_EQ(log.Count("failed to parse1: q for: Record"), 1);
}

TEST(ContainsKeys, AnyChangedKeyInKeys) {
    EXPECT_TRUE(CloudPrefs::ContainsKeys({"a", "b"}, {"x", "b"}));
    EXPECT_FALSE(CloudPrefs::ContainsKeys({"a", "b"}, {"x"}));
    EXPECT_FALSE(CloudPrefs::ContainsKeys({"a"}, {}));
}

TEST(Dictionaries, TextFormAndEscaping) {
    IntDict ints;
    ints.Add(1001, 2002);
    ints.Add(7, 9);
    EXPECT_EQ(DictionaryToString::ToString(ints), "1001::2002;;7::9;;");
    EXPECT_EQ(DictionaryToString::ParseAsIntInt("1001::2002;;7::9;;"), ints);

    StringDict strings;
    strings.Add("a:b", "c;d");
    const std::string text = DictionaryToString::ToString(strings);
    EXPECT_EQ(text, "a\\<col>\\b::c\\<semi>\\d;;");
    EXPECT_EQ(DictionaryToString::Parse(text), strings);
    EXPECT_EQ(DictionaryToString::ToString(StringDict{}), "");
    EXPECT_EQ(DictionaryToString::Parse("").size(), 0u);
}

TEST(Dictionaries, MissingValuesAndBadPieces) {
    std::string error;
    StringDict parsed = DictionaryToString::Parse("7::;;", &error);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(*parsed.Find("7"), "");
    EXPECT_TRUE(error.empty());

    EXPECT_EQ(DictionaryToString::ParseAsIntInt("7::;;", &error).size(), 0u);
    EXPECT_FALSE(error.empty());

    error.clear();
    IntDict skipped = DictionaryToString::ParseAsIntInt("1::2;;x::3;;1::5;;4::4;;", &error);
    EXPECT_EQ(skipped.pairs, (std::vector<std::pair<int, int>>{{1, 2}, {4, 4}}));
    EXPECT_NE(error.find("x::3"), std::string::npos);

    error.clear();
    StringDict repeated = DictionaryToString::Parse("k::1;;k::2;;", &error);
    EXPECT_EQ(*repeated.Find("k"), "1");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace cs::test
