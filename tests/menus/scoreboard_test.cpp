// The Hotspots scoreboard: the Local tab from the device's table, the Friends tab from the game
// service by pages of four, and the names and numbers as the rows show them.
#include <gtest/gtest.h>

#include "platform/render/Font.h"

#include "foundation/CheckedPrefs.h"
#include "foundation/CloudPrefs.h"

#include "support/GameWorld.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/LocalHighScoreManager.h"
#include "foundation/PrefsSandbox.h"
#include "menus/Scoreboard.h"
#include "online/LeaderboardManager.h"
#include "online/ParseTester.h"
#include "online/PlayServicesHighScoreManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/ScriptedLeaderboards.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/Services.h"
#include "ui/UIButton.h"
#include "ui/UIEditableText.h"
#include "support/TestWorld.h"
#include "support/UiClick.h"
#include "platform/input/Input.h"

namespace cs::test {
namespace {

/// A board of four rows beside the managers it reads, with scripted sign-in and leaderboards.
struct BoardWorld {
    // Constructed before the world and destroyed after it, so nothing the managers save reaches
    // the real preferences.
    PrefsSandbox prefs;
    TestWorld w;
    // Plain observers for the tests to script and inspect. Services owns both objects once the
    // constructor has handed them over.
    ScriptedSignIn* signIn = nullptr;
    ScriptedLeaderboards* boards = nullptr;
    Scoreboard* board = nullptr;

    BoardWorld() {
        w.In([this] {
            auto s = std::make_unique<ScriptedSignIn>();
            // The raw pointer is taken before the move empties the unique_ptr; the leaderboards
            // below follow the same order.
            signIn = s.get();
            Services::Get().SetSignIn(std::move(s));
            auto b = std::make_unique<ScriptedLeaderboards>();
            boards = b.get();
            Services::Get().SetLeaderboards(std::move(b));
        });
        // The scripted services are already installed when the scene loads and Build adds the
        // managers, so those managers never meet other ones.
        w.Load("FoundationRecords");
        w.In([this] { Build(); });
    }

    // Makes the managers first, then the rows and buttons, and adds the Scoreboard last. Its
    // references are filled in within the same call, before any frame runs, so the board does not
    // update with empty fields.
    void Build() {
        GameObject* managers = GameObject::Create("Services");
        LeaderboardManager* names = managers->AddComponent<LeaderboardManager>();
        // Ties the game's own key to the service's id. Local scores are reported under
        // HOTSPOTS_SCORE, while the scripted service files its entries under hotspots-id; mixing
        // the two up leaves a tab empty.
        names->leaderboards.push_back({"HOTSPOTS_SCORE", "hotspots-id", "", 0});
        managers->AddComponent<PlayServicesHighScoreManager>();
        GameObject* root = GameObject::Create("Scoreboard");
        std::vector<Score> rows;
        for (int r = 0; r < Scoreboard::kRows; ++r) {
            GameObject* row = GameObject::Create("Row " + std::to_string(r));
            row->transform()->SetParent(root->transform());
            Score s;
            s.playerName = Label(row, "Name");
            s.score = Label(row, "Value");
            s.icon = Quad(row, "Icon");
            s.iconOverlay = Quad(row, "Overlay");
            s.editableText = row->AddComponent<UIEditableText>();
            rows.push_back(s);
        }
        auto button = [root](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(root->transform());
            return go->AddComponent<UIButton>();
        };
        UIButton* signInButton = button("Sign In");
        UIButton* native = button("Leaderboard");
        UIButton* left = button("Left");
        UIButton* right = button("Right");
        GameObject* pages = GameObject::Create("Pages");
        pages->transform()->SetParent(root->transform());
        Quad(pages, "Dots");
        board = root->AddComponent<Scoreboard>();
        board->scoreEntries = rows;
        board->signInButton = signInButton;
        board->showNativeLeaderboard = native;
        board->leftArrowButton = left;
        board->rightArrowButton = right;
        board->pagesTransform = pages->transform();
        // Two separate material objects, so a test can tell by pointer which one a row uses
        // although they are otherwise alike.
        board->mainFontMat = std::make_shared<Material>();
        board->altFontMat = std::make_shared<Material>();
    }
    static TextMesh* Label(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go->AddComponent<TextMesh>();
    }
    static Renderer* Quad(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go->AddComponent<MeshRenderer>();
    }

    /// Friends' scores the service delivers: names F1, F2, ... with falling values.
    void Friends(int count) {
        // Indexing creates the list on first use, and entries are appended to it. Values fall from
        // 999, so nine friends end with F9 at 991 and the order of names is also the order of
        // scores.
        std::vector<LeaderboardEntry>& list = boards->entries["hotspots-id"];
        for (int i = 1; i <= count; ++i) {
            char id[32], name[32];
            std::snprintf(id, sizeof id, "friend-%d", i);
            std::snprintf(name, sizeof name, "F%d", i);
            list.push_back({"hotspots-id", id, name, 1000 - i});
        }
    }
    void SignedIn() {
        w.In([this] { signIn->SetSignedIn(true); });
    }
    void Show() {
        w.In([this] { board->Show(); });
        w.StepSeconds(0.5f);
    }
    // Sends the message straight to the board, without a pointer. It therefore works even when the
    // matching button is hidden, which the one-page case of the paging test relies on.
    void Press(const char* message) {
        w.In([&] { board->SendMessage(message); });
        w.Step();
    }
    /// The names the rows show, empty for a hidden row.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const Score& row : board->scoreEntries) {
            TextMesh* t = row.playerName.get();
            // A missing label, a missing renderer and a disabled renderer all read as an empty
            // name, so a stale text in a hidden row cannot pass for a shown one.
            out.push_back(t && t->renderer() && t->renderer()->enabled() ? t->text() : "");
        }
        return out;
    }
    bool Shown(const Ref<UIButton>& b) const { return b && b->Visible(); }
};

// The page count is the number of friends divided by four, rounded up: 9 gives 3 pages, 5 gives 2
// and 4 gives exactly 1. The arrows are offered only when there is more than one page.
TEST(Scoreboard, FriendsScoresArePagedByFourAndThePageArrowsWrapAround) {
    struct Case {
        int friends, pages;
        std::vector<std::string> lastPage;
    } cases[] = {
        {9, 3, {"F9", "", "", ""}},
        {5, 2, {"F5", "", "", ""}},
        {4, 1, {"F1", "F2", "F3", "F4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.friends) + " friends");
        // A new world for each case, because Friends appends and the entries of one case would
        // otherwise add to the next.
        BoardWorld b;
        b.SignedIn();
        b.Friends(c.friends);
        b.Show();
        b.Press("Category2Pressed");
        EXPECT_EQ(b.board->globalScorePages, c.pages);
        EXPECT_EQ(b.Names(), (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
        EXPECT_EQ(b.Shown(b.board->leftArrowButton), c.pages > 1);
        EXPECT_EQ(b.Shown(b.board->rightArrowButton), c.pages > 1);
        EXPECT_TRUE(b.Shown(b.board->showNativeLeaderboard));
        // With 4 friends the first page is also the last, so going back stays on page 1 and shows
        // the same four names. With 9 it lands on page 3, where F9 stands alone and the other rows
        // are hidden.
        b.Press("PreviousPagePressed");
        EXPECT_EQ(b.board->currentPageNum, c.pages) << "back from page 1 is the last page";
        EXPECT_EQ(b.Names(), c.lastPage);
        b.Press("NextPagePressed");
        EXPECT_EQ(b.board->currentPageNum, 1) << "on from the last page is page 1";
    }
}

// The board's test rig: it shows the board when its scene starts, and the D key toggles it.
TEST(Scoreboard, TheTestRigShowsTheBoardAndTheDKeyTogglesIt) {
    BoardWorld b;
    b.w.In([] { GameObject::Create("Parse Tester")->AddComponent<ParseTester>(); });
    // This first frame starts the rig, which shows the board; that is why the first press of D
    // below is expected to hide it.
    b.w.Step();
    EXPECT_TRUE(b.board->Visible());
    for (bool shown : {false, true, false}) {
        b.w.Key(KeyCode::D, true);
        b.w.Step();
        // The key must come up before the next round, or the next press would not be a new one and
        // the board would not toggle.
        b.w.Key(KeyCode::D, false);
        b.w.Step();
        EXPECT_EQ(b.board->Visible(), shown);
    }
    // The board is hidden at this point, so a reaction to E would show it.
    b.w.Key(KeyCode::E, true);
    b.w.Step(2);
    EXPECT_FALSE(b.board->Visible()) << "only D";
}

TEST(Scoreboard, RowsCutNamesAndShowThousandsSeparators) {
    BoardWorld b;
    b.SignedIn();
    // The two names are longer than either tab's limit: the local tab keeps 9 characters and the
    // friends tab 12, so the 15 of this one lose their last three.
    b.boards->entries["hotspots-id"].push_back({"hotspots-id", "f", "FifteenLetters!", 12345});
    b.w.In([] { LocalHighScoreManager::i()->ReportScore("ElevenChars", 2500, "", "HOTSPOTS_SCORE"); });
    b.Show();
    const Score& top = b.board->scoreEntries[0];
    EXPECT_EQ(top.playerName->text(), "ElevenCha");
    EXPECT_EQ(top.score->text(), "2,500");
    EXPECT_TRUE(top.editableText->Editable()) << "the latest score can be renamed";
    // The alternative material marks the latest local score. The same row object is reused for the
    // friends tab, so the checks below also prove that the material and the editable state are set
    // back.
    EXPECT_EQ(top.score->renderer()->sharedMaterial(), b.board->altFontMat);
    b.Press("Category2Pressed");
    EXPECT_EQ(top.playerName->text(), "FifteenLette");
    EXPECT_EQ(top.score->text(), "12,345");
    EXPECT_FALSE(top.editableText->Editable());
    EXPECT_EQ(top.score->renderer()->sharedMaterial(), b.board->mainFontMat);
}

TEST(Scoreboard, EveryLocalRowWithTheLatestScoreIsDrawnAsTheLatestAndCanBeRenamed) {
    BoardWorld b;
    b.w.In([] { LocalHighScoreManager::i()->ReportScore("Me", 400, "", "HOTSPOTS_SCORE"); });
    b.Show();
    b.w.In([&] {
        // Replaces the board's own copy of the table to force a tie: only Me was reported, yet
        // Again holds the same 400. SetType then redraws from that copy. Rows count as the latest
        // by their score and not by their name, so both 400s are marked and the 300 is not.
        b.board->topLocalScorersDict["HOTSPOTS_SCORE"] = {{"Me", 400, ""}, {"Again", 400, ""}, {"Other", 300, ""}};
        b.board->SetType(ScoreboardType::Local);
    });
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const Score& row = b.board->scoreEntries[static_cast<size_t>(r)];
        const bool latest = r < 2;
        EXPECT_EQ(row.editableText->Editable(), latest);
        EXPECT_EQ(row.playerName->renderer()->sharedMaterial(), latest ? b.board->altFontMat : b.board->mainFontMat);
    }
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"Me", "Again", "Other", ""}));
}

TEST(Scoreboard, RenamingTheLatestScoreKeepsTheNewNameInTheTable) {
    BoardWorld b;
    b.w.In([] { LocalHighScoreManager::i()->ReportScore("Player", 640, "", "HOTSPOTS_SCORE"); });
    b.Show();
    // The edited name arrives as the message's argument, the way the editable text delivers it.
    b.w.In([&] { b.board->SendMessage("ScoreNameEdited", std::string("Ada")); });
    b.w.In([&] {
        // The new name has to reach two places: the stored table, which outlives the board, and
        // the board's copy, from which the rows are drawn. Updating one alone would bring the old
        // name back at the next redraw or the next start.
        EXPECT_EQ(LocalHighScoreManager::i()->GetScoreName("HOTSPOTS_SCORE"), "Ada");
        EXPECT_EQ(b.board->topLocalScorersDict.at("HOTSPOTS_SCORE").front().name, "Ada");
    });
}

TEST(Scoreboard, SignedOutTheFriendsTabOffersOnlySigningIn) {
    BoardWorld b;
    // The service does hold six scores here, so the empty rows come from being signed out and not
    // from a lack of data.
    b.Friends(6);
    b.Show();
    b.Press("Category2Pressed");
    EXPECT_TRUE(b.Shown(b.board->signInButton));
    EXPECT_FALSE(b.Shown(b.board->showNativeLeaderboard));
    EXPECT_FALSE(b.Shown(b.board->leftArrowButton));
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"", "", "", ""}));
    // One press must lead to exactly one sign-in request; the log line is counted as well, so a
    // repeated attempt shows up twice over.
    b.Press("FacebookLoginPressed");
    EXPECT_EQ(b.signIn->authenticateCalls, 1);
    EXPECT_EQ(b.w.log().Count("authing"), 1);
}

TEST(Scoreboard, ScoresArrivingWhileTheFriendsTabIsShownFillIt) {
    BoardWorld b;
    b.Show();
    b.Press("Category2Pressed");
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"", "", "", ""}));
    // Sign-in and scores come only after the tab was opened empty. The tab is not pressed again,
    // so the rows can fill only by the board reacting to the update.
    b.SignedIn();
    b.Friends(6);
    // The update is asked for by the service's id and not by the game's key.
    b.w.In([&] { PlayServicesHighScoreManager::i()->UpdateScores({"hotspots-id"}); });
    b.w.StepSeconds(0.2f);
    EXPECT_EQ(b.w.log().Count("scores updated"), 1);
    // Six friends make two pages, so the page count is worked out again along with the names.
    EXPECT_EQ(b.board->globalScorePages, 2);
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
}

// On the court's board after a Hotspots game, the latest local score is drawn in its own colour
// and face, its glyphs intact; the other rows keep the plain white ones.
TEST(ShippedScoreboard, TheLatestLocalScoreStandsOutFromTheOthers) {
    GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    ASSERT_TRUE(w.ok());
    w.In([] {
        LocalHighScoreManager* local = LocalHighScoreManager::i();
        // Reported out of order on purpose: sorted, the table reads 900, 800, 700, so the latest
        // score lands in row 1 between two plain rows. A board that simply marked the top or the
        // bottom row would fail.
        local->ReportScore("Old", 900, "", "HOTSPOTS_SCORE");
        local->ReportScore("Older", 700, "", "HOTSPOTS_SCORE");
        local->ReportScore("New", 800, "", "HOTSPOTS_SCORE");
    });
    Scoreboard* board = w.In([] { return Scoreboard::i(); });
    ASSERT_NE(board, nullptr);
    w.In([&] { board->Show(); });
    w.Step(3);
    // Returns the shared material, so comparing two results tells whether two rows use the very
    // same object and not just equal colours.
    auto drawn = [&](int row) {
        return w.In([&] { return board->scoreEntries[static_cast<size_t>(row)].score->renderer()->sharedMaterial(); });
    };
    ASSERT_EQ(w.In([&] { return board->scoreEntries[1].score->text(); }), "800");
    const auto latest = drawn(1), plain = drawn(0);
    ASSERT_TRUE(latest && plain);
    EXPECT_NE(latest->color(), plain->color()) << "told apart at a glance";
    EXPECT_EQ(plain->color(), Color::white());
    EXPECT_EQ(drawn(2), plain);
    // Shown again after a game whose score stayed off the board: the row is plain again.
    w.In([&] {
        // The 800 is no longer the latest. Row 1 must return to the plain material, which fails if
        // a redraw only ever sets the mark and does not take it away.
        LocalHighScoreManager::i()->ReportScore("Low", 10, "", "HOTSPOTS_SCORE");
        board->Show();
    });
    w.Step(3);
    EXPECT_EQ(drawn(1), plain);
    for (const auto& m : {latest, plain}) {
        ASSERT_TRUE(m->mainTexture()) << "the glyphs come from the font's atlas";
    }
    // The material must carry the atlas of its own font. Glyph positions differ between fonts, so
    // another font's atlas would draw the wrong pieces of letters.
    EXPECT_EQ(latest->mainTexture(), board->altFont->texture());
}

// After a Hotspots game the end screen's board offers the new score's name for typing: the entry keeps
// at most 15 whole characters, and what the table and the next game's default name store is that same
// text, never a letter cut in half. The player renames it again and again.
TEST(ShippedScoreboard, ATypedNameKeepsFifteenWholeCharactersOnTheBoardAndInTheStore) {
    GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    ASSERT_TRUE(w.RunUntilActive());
    w.In([] { CourtManager::i()->SetLeftScore(35); });
    ASSERT_TRUE(w.RunUntil([&] { return w.state()->CurrentState == GameState::State::EndGame; }, 40.0f));
    w.playing = true;  // the robot closes the level screen
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 30.0f));
    // The robot is switched off again once the end screen is up, so that it does not press
    // anything there while the test types.
    w.playing = false;
    Scoreboard* board = w.In([] { return Scoreboard::Current(); });
    ASSERT_TRUE(board && board->Visible());
    w.StepSeconds(1.0f);
    // Taken once and used for every case, since each rename writes into the same top row.
    TextMesh* name = board->scoreEntries[0].playerName.get();
    ASSERT_EQ(board->scoreEntries[0].score->text(), "35");

    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"José Hernández", "José Hernández"},            // 14 letters in 16 bytes
                          {"ABCDEFGHIJKLMNéXYZ", "ABCDEFGHIJKLMNé"},       // the 15th letter is 2 bytes
                          {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"}};  // 20 typed, 15 kept
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(ClickUi(w, name->gameObject()));
        ASSERT_TRUE(w.In([] { return TextKeyboard::active(); })) << "pressing the name opens the keyboard";
        // An entry holds at most 15 characters, so 16 presses empty it whatever the previous case
        // left. Each press needs its own release to count as a new one.
        for (int k = 0; k < 16; ++k) {  // clear what the label held
            w.Key(KeyCode::Backspace, true);
            w.Step();
            w.Key(KeyCode::Backspace, false);
            w.Step();
        }
        // The whole text arrives as a single input, so the limit has to cut inside one delivery
        // and not merely refuse further keys.
        w.In([&] { InputFeed::Text(c.typed); });
        w.StepSeconds(0.2f);
        // Read while the keyboard is still open: the label then shows the full entry of up to 15
        // characters, not the shorter cut the board uses for a finished name.
        EXPECT_EQ(name->text(), c.kept);
        w.Key(KeyCode::Return, true);
        w.Step();
        w.Key(KeyCode::Return, false);
        w.StepSeconds(0.2f);
        // Return commits the entry. Both the score's name and the default name for the next game
        // must equal the kept text byte for byte, so a letter split in two would show here.
        w.In([&] {
            EXPECT_EQ(LocalHighScoreManager::i()->GetScoreName("HOTSPOTS_SCORE"), c.kept);
            EXPECT_EQ(CheckedPrefs::GetString("DefaultName"), c.kept);
        });
        w.StepSeconds(0.5f);
    }
}

// A long name shows cut on the board; pressing it and closing the keyboard without typing, by Return
// or Escape, keeps the whole name as the score's and the next game's default name.
TEST(ShippedScoreboard, ANameOpenedAndClosedUntypedStaysWholeInTheStore) {
    const std::string whole = "José Hernández";
    GameWorld w(GameType::Hotspots, 1, [&] {
        CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
        // Stored before the game starts, so the score of this round is filed under the long name
        // without any typing.
        CheckedPrefs::SetString("DefaultName", whole);
    });
    ASSERT_TRUE(w.RunUntilActive());
    w.In([] { CourtManager::i()->SetLeftScore(35); });
    ASSERT_TRUE(w.RunUntil([&] { return w.state()->CurrentState == GameState::State::EndGame; }, 40.0f));
    w.playing = true;  // the robot closes the level screen
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 30.0f));
    w.playing = false;
    Scoreboard* board = w.In([] { return Scoreboard::Current(); });
    ASSERT_TRUE(board && board->Visible());
    w.StepSeconds(1.0f);
    TextMesh* name = board->scoreEntries[0].playerName.get();
    ASSERT_EQ(name->text(), "José Hern") << "the board shows nine letters";
    // Both ways of closing run in the same world, one after the other. If the first closing stored
    // the cut label, the second round would still find the damaged name.
    for (const KeyCode close : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(close));
        ASSERT_TRUE(ClickUi(w, name->gameObject()));
        ASSERT_TRUE(w.In([] { return TextKeyboard::active(); }));
        w.StepSeconds(0.2f);
        w.Key(close, true);
        w.Step();
        w.Key(close, false);
        w.StepSeconds(0.2f);
        ASSERT_FALSE(w.In([] { return TextKeyboard::active(); }));
        // The label goes back to its nine characters, counting the space, while the stores below
        // keep all 14. Writing the label's text back on closing would lose the last five.
        EXPECT_EQ(name->text(), "José Hern");
        w.In([&] {
            EXPECT_EQ(LocalHighScoreManager::i()->GetScoreName("HOTSPOTS_SCORE"), whole);
            EXPECT_EQ(CheckedPrefs::GetString("DefaultName"), whole);
        });
        w.StepSeconds(0.5f);
    }
}

// The shipped board's page marks are round dots drawn for the strip they lie on, not another
// picture stretched over it.
TEST(ShippedScoreboard, ItsPageMarksAreRoundDotsDrawnForTheirStrip) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    GameObject* board = Instantiate(ContentLibrary::Get().LoadTemplate("Scoreboard"));
    Transform* dots = board->transform()->Find("Pages/Dots");
    ASSERT_NE(dots, nullptr);
    const Material* material = dots->GetComponent<MeshRenderer>()->material();
    ASSERT_NE(material, nullptr);
    // The material hands back a general texture, and only a Texture2D lets its pixels be read. Any
    // other kind gives null and stops the test on the next line.
    const auto* picture = dynamic_cast<const Texture2D*>(material->GetTexture("_MainTex").get());
    ASSERT_NE(picture, nullptr);
    const Vector3 strip = dots->localScale();
    // Compares width to height on both sides. On a strip four times as wide as tall, a 128 by 32
    // picture fits, while a square one would be stretched to four times its width and fail.
    EXPECT_NEAR(static_cast<float>(picture->width()) / static_cast<float>(picture->height()), strip.x / strip.y, 0.05f)
        << "the picture is drawn for the strip's shape";
    // Across the middle row: separate opaque runs, each about as wide as the dot is tall.
    const int mid = picture->height() / 2;
    std::vector<int> runs;
    // Runs one step past the last column, so that a run touching the right edge is closed too. In
    // a row 8 pixels wide with pixels 1 to 2 and 5 to 7 opaque, the runs are 2 and 3, the second
    // being stored at x = 8.
    for (int x = 0, run = 0; x <= picture->width(); ++x) {
        // The bounds test comes first, so no pixel is read in that extra step. Alpha above 128
        // counts as opaque, which leaves out the faint part of a smoothed edge.
        if (x < picture->width() && picture->GetPixel32(x, mid).a > 128) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    // The largest number of opaque pixels in one column. For a single row of round dots that is a
    // column through a dot's centre, and so the dot's height.
    int tall = 0;
    ASSERT_GE(runs.size(), 2u) << "several dots";
    for (int x = 0; x < picture->width(); ++x) {
        int column = 0;
        for (int y = 0; y < picture->height(); ++y) column += picture->GetPixel32(x, y).a > 128 ? 1 : 0;
        tall = std::max(tall, column);
    }
    // Two pixels of slack allow for the smoothed edges: dots 20 pixels tall may be 18 to 22 wide.
    // A wider oval or an unbroken bar falls outside that.
    for (int run : runs) EXPECT_NEAR(run, tall, 2) << "a round dot";
}

}  // namespace
}  // namespace cs::test
