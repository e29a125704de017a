#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "base/settings/WorkspaceFolders.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scopedEnv.h"

namespace {

using prjtest::tempTree;
using prjtest::u8;

TEST(ProgramFolder, OverrideElseTheSeededDataFolderNeverTheExecutableFolder) {
    tempTree t;
    ::mkdir(t.p("bin").c_str(), 0755);
    scopedEnv data("XDG_DATA_HOME", t.p("data").c_str());
    std::u16string why;
    {
        scopedEnv forced("RAVLET_PROGRAM_DIR", t.p("forced").c_str());
        EXPECT_EQ(t.p("forced") + "/", u8(ResolveProgramFolder(t.folder("share/ravlet"), why)));
        EXPECT_TRUE(why.empty()) << u8(why);
    }
    scopedEnv noForce("RAVLET_PROGRAM_DIR", nullptr);
    // A writable build tree is no place for user data: the data folder is seeded from the share
    // folder found beside the executable's, as in an install.
    const vuWString_C share = ShareFolderOf(t.folder("bin"));
    EXPECT_EQ(t.p("share/ravlet") + "/", u8(share));
    t.write("share/ravlet/Res/ok.png", "ok");
    t.write("share/ravlet/POI_Info.css", "css");
    EXPECT_EQ(t.p("data/ravlet") + "/", u8(ResolveProgramFolder(share, why)));
    EXPECT_TRUE(why.empty()) << u8(why);
    EXPECT_EQ((std::set<std::string>{"POI_Info.css", "Res/", "Res/ok.png"}), t.list("data/ravlet"));
    EXPECT_EQ((std::set<std::string>{"ravlet/"}), t.children("data"));  // nothing else left beside it
    EXPECT_EQ((std::set<std::string>{}), t.children("bin"));
    // Every start gives back a piece that went and keeps what the user changed.
    ::unlink(t.p("data/ravlet/Res/ok.png").c_str());
    t.write("data/ravlet/POI_Info.css", "mine");
    ResolveProgramFolder(share, why);
    EXPECT_TRUE(why.empty()) << u8(why);
    EXPECT_EQ("ok", t.read("data/ravlet/Res/ok.png"));
    EXPECT_EQ("mine", t.read("data/ravlet/POI_Info.css"));
    // A missing share folder seeds nothing but still gives the folder.
    scopedEnv otherData("XDG_DATA_HOME", t.p("data2").c_str());
    EXPECT_EQ(t.p("data2/ravlet") + "/", u8(ResolveProgramFolder(ShareFolderOf(t.folder("no-bin")), why)));
    EXPECT_TRUE(t.exists("data2/ravlet"));
}

// An account made from /etc/skel has no ~/.local: the program folder is made with every folder
// on its way (it was made one level deep only, so it never came to be), and seeded although
// something else (the web engine's storage) made it first. What cannot be made is said.
TEST(ProgramFolder, AFirstStartWithoutDotLocalMakesAndSeedsTheWholeFolder) {
    tempTree t;
    scopedEnv noForce("RAVLET_PROGRAM_DIR", nullptr);
    scopedEnv noData("XDG_DATA_HOME", nullptr);
    t.write("share/ravlet/Res/Rating_1.png", "stars");
    t.write("share/ravlet/POI_Info.css", "css");
    const std::u16string share = t.folder("share/ravlet");
    ::mkdir(t.p("home").c_str(), 0700);
    scopedEnv home("HOME", t.p("home").c_str());
    std::u16string why;
    EXPECT_EQ(t.p("home/.local/share/ravlet") + "/", u8(ResolveProgramFolder(share, why)));
    EXPECT_TRUE(why.empty()) << u8(why);
    EXPECT_EQ((std::set<std::string>{"POI_Info.css", "Res/", "Res/Rating_1.png"}), t.list("home/.local/share/ravlet"));

    t.write("made-first/.local/share/ravlet/storage/web.db", "the web engine's");
    scopedEnv other("HOME", t.p("made-first").c_str());
    ResolveProgramFolder(share, why);
    EXPECT_TRUE(why.empty()) << u8(why);
    EXPECT_EQ("stars", t.read("made-first/.local/share/ravlet/Res/Rating_1.png"));
    EXPECT_EQ("the web engine's", t.read("made-first/.local/share/ravlet/storage/web.db"));

    t.write("blocked/.local", "a file where a folder should be");
    scopedEnv blocked("HOME", t.p("blocked").c_str());
    EXPECT_EQ(t.p("blocked/.local/share/ravlet") + "/", u8(ResolveProgramFolder(share, why)));
    EXPECT_NE(std::string::npos, u8(why).find(t.p("blocked/.local"))) << u8(why);
}

TEST(UserFolders, DocumentsFolderAndDefaultWorkspaces) {
    tempTree t;
    scopedEnv home("HOME", t.p("home").c_str());
    scopedEnv config("XDG_CONFIG_HOME", t.p("config").c_str());
    scopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(t.p("home") + "/Ravlet_Workspace/", u8(DesktopDefaultWorkspace()));  // no user-dirs file
    EXPECT_EQ(t.p("home") + "/.local/share/ravlet-handheld/Ravlet_Workspace/", u8(HandheldFallbackWorkspace()));

    t.write("config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(t.p("home") + "/Dokumente/", u8(XdgDocumentsFolder()));
    EXPECT_EQ(t.p("home") + "/Dokumente/Ravlet_Workspace/", u8(DesktopDefaultWorkspace()));

    t.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");  // "disabled": the home folder
    EXPECT_TRUE(XdgDocumentsFolder().IsEmpty());
}

// The file is read in whole lines, however long: a comment is never taken for a setting.
TEST(UserFolders, LongLinesOfUserDirsAreReadWhole) {
    tempTree t;
    scopedEnv home("HOME", t.p("home").c_str());
    scopedEnv config("XDG_CONFIG_HOME", t.p("config").c_str());
    const std::string setting = "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    const std::string longName(5000, 'n');
    struct dirsCase { std::string bytes; std::string documents; const char* why; };
    const dirsCase cases[] = {
        {setting + "# " + std::string(4093, 'x') + "XDG_DOCUMENTS_DIR=\"$HOME/Wrong\"\n", t.p("home") + "/Docs/",
         "a setting's text inside a long comment, at the place where a 4095-byte piece ended"},
        {"# " + std::string(10000, 'x') + "\n" + setting, t.p("home") + "/Docs/", "a long comment before the setting"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/" + longName + "\"\n", t.p("home") + "/" + longName + "/", "a long setting"},
    };
    for (const dirsCase& c : cases) {
        SCOPED_TRACE(c.why);
        t.write("config/user-dirs.dirs", c.bytes);
        EXPECT_EQ(c.documents, u8(XdgDocumentsFolder()));
    }
}

// A file dialog opens where the user keeps such files, then where the last one came from; never in
// the process's working folder.
TEST(UserFolders, FileChoicesOpenInTheUsersFolderThenTheLastOneUsed) {
    tempTree t;
    scopedEnv home("HOME", t.p("home").c_str());
    scopedEnv config("XDG_CONFIG_HOME", t.p("config").c_str());
    t.write("home/.keep", "");
    KeepFileChoiceFolder("map", u"");
    KeepFileChoiceFolder("archive", u"");
    EXPECT_EQ(t.p("home") + "/", u8(FileChoiceFolder("map", userFolder_E::pictures))) << "no user folders";

    t.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIR=\"$HOME/Pics\"\n");
    EXPECT_EQ(t.p("home") + "/", u8(FileChoiceFolder("map", userFolder_E::pictures))) << "named but not made";
    t.write("home/Docs/.keep", "");
    EXPECT_EQ(t.p("home") + "/Docs/", u8(FileChoiceFolder("map", userFolder_E::pictures))) << "no pictures folder yet";
    t.write("home/Pics/.keep", "");
    EXPECT_EQ(t.p("home") + "/Pics/", u8(FileChoiceFolder("map", userFolder_E::pictures)));
    EXPECT_EQ(t.p("home") + "/Docs/", u8(FileChoiceFolder("archive", userFolder_E::documents)));

    t.write("maps/Harbour.png", "");
    KeepFileChoiceFolder("map", prjtest::u16(t.p("maps/Harbour.png")));
    EXPECT_EQ(t.p("maps") + "/", u8(FileChoiceFolder("map", userFolder_E::pictures)));
    EXPECT_EQ(t.p("home") + "/Docs/", u8(FileChoiceFolder("archive", userFolder_E::documents))) << "purposes apart";
    KeepFileChoiceFolder("map", prjtest::u16(t.p("gone/Harbour.png")));
    EXPECT_EQ(t.p("home") + "/Pics/", u8(FileChoiceFolder("map", userFolder_E::pictures))) << "a folder since removed";
    KeepFileChoiceFolder("map", u"");
}

TEST(UserFolders, StorageCardsComeFromTheOverrideWhenSet) {
    tempTree t;
    ::mkdir(t.p("card1").c_str(), 0755);
    ::mkdir(t.p("card2").c_str(), 0755);
    const std::string list = t.p("card2") + ":" + t.p("missing") + ":" + t.p("card1");
    scopedEnv cards("RAVLET_STORAGE_CARDS", list.c_str());
    const std::vector<vuWString_C> found = HandheldStorageCards();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(t.p("card2") + "/", u8(found[0]));
    EXPECT_EQ(t.p("card1") + "/", u8(found[1]));
}

}  // namespace
