/*
 * Tests startup logic: deciding what the command line asks for, reading and writing the view
 * options in the settings file, choosing the workspace folder, and the text of project error
 * boxes. Settings tests point XDG_CONFIG_HOME at scratch folders so each case reads a settings
 * file the test wrote itself. Workspace tests call InitWorkspaceFolder with a program folder, a
 * default workspace path and scripted prompts, then check both the returned choice and the stored
 * location.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/desktop/logic/DesktopSettings.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/StartupArgs.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scopedEnv.h"

namespace {

using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;

TEST(StartupArgsTest, OnlyAWholeTestArgumentRunsAProcedure) {
    using A = StartupAction_S;
    // Each row gives the arguments, the action kind expected and the value that comes with it.
    struct row { std::vector<std::u16string> args; A::kind_E kind; const char16_t* value; };
    // Only a whole argument starting "-test" counts: the key ignores case while the procedure name
    // keeps it, "-test" alone or with its name in the next argument gives an empty name, "-test:"
    // inside a longer argument or "-testing.bwm" is an archive path, a later test argument wins
    // over an earlier archive, and of two archives the first is used.
    const row rows[] = {
        {{}, A::ProjectManager, u""},
        {{u"-test:testProjectFunction"}, A::RunTest, u"testProjectFunction"},
        {{u"-TEST:testProjectFunction"}, A::RunTest, u"testProjectFunction"},   // key without case
        {{u"-Test:TestProjectFunction"}, A::RunTest, u"TestProjectFunction"},   // name as given
        {{u"-test"}, A::RunTest, u""},                                          // no name: runs nothing
        {{u"-test", u"testProjectFunction"}, A::RunTest, u""},
        {{u"-test:"}, A::RunTest, u""},
        {{u"/home/a/Tour.bwm"}, A::ImportArchive, u"/home/a/Tour.bwm"},
        {{u"a -test:testProjectFunction b.bwm"}, A::ImportArchive, u"a -test:testProjectFunction b.bwm"},
        {{u"-testing.bwm"}, A::ImportArchive, u"-testing.bwm"},
        {{u"x.bwm", u"-test:testProjectFunction"}, A::RunTest, u"testProjectFunction"},
        {{u"first.bwm", u"second.bwm"}, A::ImportArchive, u"first.bwm"},
        {{u"Tour.zip"}, A::ImportArchive, u"Tour.zip"},                          // any extension
    };
    for (const row& r : rows) {
        const A a = DecideStartupAction(r.args);
        // The trace shows the first argument, or "(none)" for an empty list.
        SCOPED_TRACE(r.args.empty() ? std::string("(none)") : u8(r.args[0]));
        EXPECT_EQ(r.kind, a.kind);
        EXPECT_EQ(std::u16string(r.value), a.value.Str());
    }
}

class SettingsTest : public ::testing::Test {
protected:
    tempTree t;
    scopedEnv config{"XDG_CONFIG_HOME", t.p("config").c_str()};
    // A settings file of its own (the settings object is made again for a new path).
    void writeConf(const std::string& folder, const std::string& body) {
        // Writes the options group header followed by body into its own folder, then points
        // XDG_CONFIG_HOME there, overwriting the earlier value.
        t.write(folder + "/ravlet/ravlet.conf", "[Software/Brenwick\\ Applications/Ravlet/OptionsSetting]\n" + body);
        ::setenv("XDG_CONFIG_HOME", t.p(folder).c_str(), 1);
    }
};

TEST_F(SettingsTest, ViewOptionsReadAndWrite) {
    struct row { const char* stored; ViewOptions_S expected; };
    // Stored text becomes a flag as follows: key names match without case, a nonzero integer such
    // as 7 or -1 is true, "0" and "00" are false, "abc" reads as false, and a missing key keeps
    // its initial value; fields are showCalibPoint, showExternalPOI, showPOIInfoTip.
    const row rows[] = {
        {"", {false, true, true}},  // nothing stored: the initial values
        {"AppViewOptions_ShowCalibPoint=1\n", {true, true, true}},
        {"appviewoptions_showcalibpoint=7\nAppViewOptions_ShowExternalPOI=0\n", {true, false, true}},
        {"AppViewOptions_ShowCalibPoint=abc\nAppViewOptions_ShowPOIInfoTip=0\n", {false, true, false}},
        {"AppViewOptions_ShowCalibPoint=-1\nAppViewOptions_ShowExternalPOI=00\n", {true, false, true}},
    };
    int n = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.stored);
        // Each row gets a fresh folder, config1, config2 and so on.
        const std::string folder = "config" + std::to_string(++n);
        writeConf(folder, r.stored);
        ViewOptions_S o;
        LoadViewOptions(o);
        EXPECT_EQ(r.expected, o);
        ASSERT_TRUE(SaveViewOptions(o));
        std::string conf = t.read(folder + "/ravlet/ravlet.conf");
        // The saved file is lowercased before searching because a key found with another spelling
        // keeps that spelling when saved, as in row three.
        for (char& c : conf) c = char(std::tolower((unsigned char)c));  // the spelling found stays
        EXPECT_NE(std::string::npos, conf.find(std::string("showcalibpoint=") + (o.showCalibPoint ? "1" : "0")))
            << conf;
        // Starting from the opposite of every value proves loading sets each field from the file
        // just saved.
        ViewOptions_S again{!o.showCalibPoint, !o.showExternalPOI, !o.showPOIInfoTip};
        LoadViewOptions(again);
        EXPECT_EQ(o, again);
    }
}

class WorkspaceStartTest : public SettingsTest {
protected:
    PrjWorkspaceMgr_C mgr;
    prjtest::scriptPrompts prompts;
    void SetUp() override {
        // The docs and mine folders exist before each test; the workspace folders under them do
        // not.
        t.write("docs/.keep", "");
        t.write("mine/.keep", "");
    }
    WorkspaceChoice_S start() {
        // The default workspace path ends with "/", which case 1 shows is dropped when stored.
        return InitWorkspaceFolder(mgr, t.w("prog"), t.w("docs/Ravlet_Workspace/"), prompts);
    }
};

TEST_F(WorkspaceStartTest, DefaultWorkspaceTable) {
    // 1. Nothing stored: the default is used, written back without its final "/", and made.
    WorkspaceChoice_S c = start();
    EXPECT_EQ(t.folder("docs/Ravlet_Workspace"), c.folder.Str());
    EXPECT_FALSE(c.openOptions);
    EXPECT_TRUE(t.exists("docs/Ravlet_Workspace"));
    EXPECT_EQ(t.w("docs/Ravlet_Workspace"), GetWorkspaceLocation().Str());
    EXPECT_TRUE(prompts.shown.empty());

    // 2. A stored folder that does not exist yet is taken unchanged and made.
    ASSERT_TRUE(SetWorkspaceLocation(t.w("mine/ws")));
    c = start();
    EXPECT_EQ(t.folder("mine/ws"), c.folder.Str());
    EXPECT_TRUE(t.exists("mine/ws"));
    EXPECT_EQ(t.w("mine/ws"), GetWorkspaceLocation().Str());

    // 3. A stored file: the error box, the default workspace, the Options dialog; the setting stays.
    t.write("afile", "x");
    // A stored path naming a file gives one error box quoting the path, falls back to the default,
    // sets openOptions and leaves the stored setting unchanged.
    ASSERT_TRUE(SetWorkspaceLocation(t.w("afile")));
    c = start();
    EXPECT_EQ(t.folder("docs/Ravlet_Workspace"), c.folder.Str());
    EXPECT_TRUE(c.openOptions);
    EXPECT_EQ((std::vector<std::string>{"'" + t.p("afile") + "' is not a directory!"}), prompts.shown);
    EXPECT_EQ(t.w("afile"), GetWorkspaceLocation().Str());

    // 4. A stored folder that cannot be made (under a file): the same.
    prompts.shown.clear();
    ASSERT_TRUE(SetWorkspaceLocation(t.w("afile/ws")));
    PrjWorkspaceMgr_C fresh;
    // Uses a fresh manager; only the start of the error message is checked.
    c = InitWorkspaceFolder(fresh, t.w("prog"), t.w("docs/Ravlet_Workspace/"), prompts);
    EXPECT_EQ(t.folder("docs/Ravlet_Workspace"), c.folder.Str());
    EXPECT_TRUE(c.openOptions);
    ASSERT_EQ(1u, prompts.shown.size());
    EXPECT_EQ(0u, prompts.shown[0].find("Fail to create directory - ")) << prompts.shown[0];
}

TEST_F(WorkspaceStartTest, NoUsableWorkspaceLeavesItUnsetAndCommandsFail) {
    t.write("afile", "x");
    ASSERT_TRUE(SetWorkspaceLocation(t.w("afile")));
    // Both the stored path and the default lie under a file, so neither can be made: two error
    // boxes, an empty folder, and project creation fails afterwards without writing anything.
    const WorkspaceChoice_S c = InitWorkspaceFolder(mgr, t.w("prog"), t.w("afile/Ravlet_Workspace/"), prompts);
    EXPECT_TRUE(c.folder.IsEmpty());
    EXPECT_EQ(2u, prompts.shown.size());
    // err starts as prjErrOk so the failure CreatePrj reports through it is visible.
    PrjErr err = prjErrOk;
    EXPECT_EQ(nullptr, mgr.CreatePrj(u"Tour", err));
    EXPECT_NE(prjErrOk, err);
    EXPECT_FALSE(t.exists("Tour"));
}

TEST(PrjErrorBoxTest, NamesAreNeverFormats) {
    prjtest::scriptPrompts prompts;
    // The name holds format directives that must come out literally; prjErrOk and the code past
    // prjErrLast show no box, so four calls give two messages.
    ShowPrjErrorMsg(prompts, prjErrOpenPrj, u"100%s %d");
    ShowPrjErrorMsg(prompts, prjErrOk, u"x");
    ShowPrjErrorMsg(prompts, prjErrLast + 1, u"x");
    ShowPrjErrorMsg(prompts, prjErrNoProject, u"x");
    // The no-project text ignores the name it was given.
    EXPECT_EQ((std::vector<std::string>{"Failed to open project - 100%s %d.", "There is no active project!"}),
              prompts.shown);
    // Both boxes are shown as error messages.
    EXPECT_EQ(2u, prompts.errors.size());
}

}  // namespace
