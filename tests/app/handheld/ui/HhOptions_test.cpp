/*
 * Tests the handheld options singleton inside a scratch tree. It checks workspace discovery over
 * fake memory cards, and whether a stored workspace folder is kept, dropped or written back. It
 * checks that applying another workspace closes the open project and empties the map lists, and
 * which dialogs start-up opens. The fixture points XDG_CONFIG_HOME at a folder in the tree and
 * resets the shared singleton before and after each test, so one test's state does not reach the
 * next. The discovery table also clears the card, data and stored folders before each row.
 */
#include "app/handheld/ui/HhOptions.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/handheld/platform/HhSettings.h"
#include "app/handheld/ui/HhStartup.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileNameList.h"
#include "base/project/PrjDBSession.h"
#include "tests/support/prjTestTree.h"

namespace {

using prjtest::u16;
using prjtest::u8;

// A settings file, cards and a data folder of the test's own.
class HhOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps any earlier value so TearDown can put it back; hadOld_ tells an unset variable
        // apart from one that was set.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old, hadOld_ = true;
        ::setenv("XDG_CONFIG_HOME", t.p("config").c_str(), 1);
        // The options object is one instance for the whole run, so it is reset here and again in
        // TearDown.
        HhOptions_C::GetInstance().Reset();
    }
    void TearDown() override {
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        HhOptions_C::GetInstance().Reset();
        // An empty environment replaces this test's cards and its canList lambda, which captures
        // this fixture and must not be used after it is gone.
        HhOptions_C::GetInstance().SetEnv({});
    }
    // n cards "card1" ... under media/, each an existing folder.
    HhWorkspaceEnv_S env(int cards, bool fallback = true) {
        HhWorkspaceEnv_S e;
        // Cards are numbered from 1. Each gets a .keep file so its folder exists, and zero cards
        // gives an empty list.
        for (int i = 1; i <= cards; ++i) {
            t.write("media/card" + std::to_string(i) + "/.keep", "");
            e.cards.push_back(t.folder("media/card" + std::to_string(i)));
        }
        if (fallback) e.fallback = t.folder("data/ravlet-handheld/Ravlet_Workspace");
        // Any path containing "unlistable" is reported as not listable. Every other path can be
        // listed.
        e.canList = [this](std::u16string_view f) { return u8(f).find("unlistable") == std::string::npos; };
        return e;
    }
    std::vector<std::string> slots() {
        std::vector<std::string> out;
        for (const vuWString_C& s : HhOptions_C::GetInstance().GetCandidates())
            if (!s.IsEmpty()) out.push_back(u8(s).substr(t.root().size() + 1));
        return out;
    }
    std::string rel(const vuWString_C& folder) const {
        const std::string f = u8(folder);
        // A path no longer than the root comes back unchanged, so an empty workspace compares
        // equal to "".
        return f.size() > t.root().size() ? f.substr(t.root().size() + 1) : f;
    }

    prjtest::tempTree t;
    std::string old_;
    bool hadOld_ = false;
};

// Discovery over fake cards: the slots, the choice and what is written back.
TEST_F(HhOptionsTest, WorkspaceDiscoveryTable) {
    struct discoveryCase {
        int cards;
        bool fallback;
        std::string stored;      // "" none; "@x" the test folder x (made when it starts with "@+")
        std::string workspace;   // expected, relative to the test folder
        std::vector<std::string> slots;
        const char* why;
    };
    // Each card's expected slot is the card folder plus this suffix, ending in a separator.
    const std::string W = "/Ravlet_Workspace/";
    const std::vector<discoveryCase> cases = {
        {0, true, "", "data/ravlet-handheld/Ravlet_Workspace/", {"data/ravlet-handheld/Ravlet_Workspace/"}, "no card: the data folder"},
        {1, true, "", "media/card1" + W, {"media/card1" + W, "data/ravlet-handheld/Ravlet_Workspace/"}, "first run with one card"},
        {6, true, "", "media/card1" + W,
         {"media/card1" + W, "media/card2" + W, "media/card3" + W, "media/card4" + W, "media/card5" + W},
         "six cards: five slots, no data folder"},
        {1, true, "@+elsewhere/ws", "elsewhere/ws/",
         {"media/card1" + W, "data/ravlet-handheld/Ravlet_Workspace/", "elsewhere/ws/"},
         "a stored folder on no card stays and joins the list"},
        {1, true, "@gone/ws", "media/card1" + W, {"media/card1" + W, "data/ravlet-handheld/Ravlet_Workspace/"},
         "a stored folder that is gone: the first slot"},
        {1, true, "@+media/card1/Ravlet_Workspace/", "media/card1" + W,
         {"media/card1" + W, "data/ravlet-handheld/Ravlet_Workspace/"}, "trailing separator: the same slot, no copy"},
        {5, true, "@+elsewhere/ws", "elsewhere/ws/",
         {"media/card1" + W, "media/card2" + W, "media/card3" + W, "media/card4" + W, "media/card5" + W},
         "no free slot: stays the workspace, not listed"},
        {0, false, "", "", {}, "nothing at all: no workspace, nothing written"},
    };
    for (const discoveryCase& c : cases) {
        SCOPED_TRACE(c.why);
        HhOptions_C& options = HhOptions_C::GetInstance();
        options.Reset();
        // Each row starts with no cards, data or stored folders and an empty stored value, so rows
        // never see each other's folders.
        std::filesystem::remove_all(t.p("media"));
        std::filesystem::remove_all(t.p("data"));
        std::filesystem::remove_all(t.p("elsewhere"));
        HhSettings_C::WriteRegString(hhWorkspaceValue, u"");
        options.SetEnv(env(c.cards, c.fallback));
        if (!c.stored.empty()) {
            // The leading '@' is always skipped. "@+elsewhere/ws" creates elsewhere/ws before
            // storing it, while "@gone/ws" stores gone/ws without creating it.
            const bool make = c.stored[1] == '+';
            const std::string folder = c.stored.substr(make ? 2 : 1);
            if (make) t.write(folder + "/.keep", "");
            HhSettings_C::WriteRegString(hhWorkspaceValue, u16(t.p(folder)));
        }
        EXPECT_EQ(c.workspace, rel(options.GetWorkspace()));
        EXPECT_EQ(c.slots, slots());
        if (!c.workspace.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(t.p(c.workspace))) << "made when missing";
            std::string stored = c.workspace;
            // The expected value loses its final '/', because the stored setting must have none.
            stored.pop_back();
            EXPECT_EQ(t.p(stored), u8(HhSettings_C::ReadRegString(hhWorkspaceValue))) << "written without a final /";
        } else {
            EXPECT_TRUE(HhSettings_C::ReadRegString(hhWorkspaceValue).IsEmpty());
        }
    }
}

TEST_F(HhOptionsTest, UnlistableCardIsSkippedNeverAnEmptySlot) {
    HhWorkspaceEnv_S e = env(2);
    t.write("media/unlistable/.keep", "");
    // Put first so it would become the first slot if it were not skipped. Two cards plus the data
    // folder give the three slots.
    e.cards.insert(e.cards.begin(), t.folder("media/unlistable"));
    HhOptions_C::GetInstance().SetEnv(e);
    EXPECT_EQ("media/card1/Ravlet_Workspace/", rel(HhOptions_C::GetInstance().GetWorkspace()));
    EXPECT_EQ(3u, slots().size());
}

// Rule 3 (a mended fault): a new workspace closes the open project and empties the map lists.
TEST_F(HhOptionsTest, ChangingTheWorkspaceClosesTheProjectAndClearsTheMapLists) {
    HhOptions_C& options = HhOptions_C::GetInstance();
    options.SetEnv(env(1));
    int cleared = 0;
    handheld::PrjWorkspaceMgr_C mgr;
    bool openInHook = false;
    options.SetWorkspaceChangedHook([&] {
        ++cleared;
        openInHook = mgr.IsPrjOpen();
    });
    ASSERT_EQ(prjErrOk, options.ApplyFolders(t.folder("prog"), mgr));
    t.write("media/card1/Ravlet_Workspace/Tour/.keep", "");
    PrjDBSession_C session;
    ASSERT_TRUE(session.CreateFiles(t.folder("media/card1/Ravlet_Workspace/Tour")));
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    EXPECT_TRUE(options.IsOverviewOn()) << "on when never stored";
    handheld::PrjMapLists_C& lists = handheld::g_PrjMapLists();
    // Emptied first so the lists hold only what Read loads for "Tour". Find then shows that list
    // survives an unchanged workspace.
    lists.Clear();
    lists.Read(u"Tour", mgr);

    // Applying the current workspace with the overview off may only change the overview flag.
    EXPECT_EQ(prjErrOk, options.Apply({options.GetWorkspace(), false}, mgr));
    EXPECT_TRUE(mgr.IsPrjOpen()) << "the same workspace changes nothing";
    EXPECT_EQ(0, cleared);
    EXPECT_NE(nullptr, lists.Find(u"Tour")) << "the same workspace keeps the map lists";
    EXPECT_FALSE(options.IsOverviewOn());
    // The read defaults to true, so a false result means a 0 was really written.
    EXPECT_FALSE(HhSettings_C::ReadRegDword(hhOverviewValue, true)) << "stored as 0";

    // With one card the candidates are the card slot and then the data folder, so index 1 is a
    // different workspace.
    const std::u16string other = options.GetCandidates()[1].Str();
    EXPECT_EQ(prjErrOk, options.Apply({other, true}, mgr));
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_EQ(1, cleared);
    // The hook saw the project still open, so it ran before the database was closed.
    EXPECT_TRUE(openInHook) << "the views let go while the database is still open";
    EXPECT_EQ(0u, lists.Count()) << "no map list of the old workspace is left";
    EXPECT_EQ(other, mgr.GetWorkspace().Str());
    EXPECT_EQ(other, options.GetWorkspace().Str());
    EXPECT_TRUE(HhSettings_C::ReadRegDword(hhOverviewValue, false));
    options.SetWorkspaceChangedHook({});
}

struct recordingDialogs final : HhStartupDialogs_V {
    std::vector<std::string> shown;
    void ShowImport() override { shown.push_back("import"); }
    void ShowMapList() override { shown.push_back("map list"); }
};

// The first start-up sees an empty workspace. The second adds a project file first and expects
// only the map list.
TEST_F(HhOptionsTest, StartUpOpensTheImportDialogOnlyForAnEmptyWorkspace) {
    HhOptions_C& options = HhOptions_C::GetInstance();
    options.SetEnv(env(1));
    recordingDialogs empty;
    handheld::PrjWorkspaceMgr_C mgr;
    EXPECT_EQ(prjErrOk, HhRunStartup(t.folder("prog"), options, mgr, empty));
    // An empty workspace shows the import dialog before the map list.
    EXPECT_EQ((std::vector<std::string>{"import", "map list"}), empty.shown);
    EXPECT_EQ(options.GetWorkspace(), mgr.GetWorkspace());

    // A Tour folder holding a bwuser.bwx file is enough for the workspace to count as having a
    // project.
    t.write("media/card1/Ravlet_Workspace/Tour/bwuser.bwx", "");
    recordingDialogs withProject;
    handheld::PrjWorkspaceMgr_C mgr2;
    // The result is not checked; this half only looks at which dialogs open.
    HhRunStartup(t.folder("prog"), options, mgr2, withProject);
    EXPECT_EQ((std::vector<std::string>{"map list"}), withProject.shown);
}

// A workspace that cannot be made (a file holds its name) does not stop the start-up: the
// manager refuses it, the project list is empty, and the import dialog and map list follow.
TEST_F(HhOptionsTest, StartUpGoesOnWhenTheWorkspaceCannotBeMade) {
    HhOptions_C& options = HhOptions_C::GetInstance();
    options.SetEnv(env(1));
    // A plain file at the workspace path stops that folder from being created.
    t.write("media/card1/Ravlet_Workspace", "not a folder");
    recordingDialogs dialogs;
    handheld::PrjWorkspaceMgr_C mgr;
    EXPECT_NE(prjErrOk, HhRunStartup(t.folder("prog"), options, mgr, dialogs));
    EXPECT_EQ((std::vector<std::string>{"import", "map list"}), dialogs.shown);
    FileNameList projects;
    // ListPrjs returns the number of projects, and the refused workspace gives none.
    EXPECT_EQ(0, mgr.ListPrjs(projects));
}

}  // namespace
