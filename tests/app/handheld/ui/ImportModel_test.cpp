/*
 * Tests that find and import archives. HhScanForArchives walks each root folder up to a depth
 * limit, and optionally up to a folder budget. It reports each folder as the progress step and
 * returns a sorted list of archive paths with no duplicates. HhArchiveScanRoots builds its root
 * list from the storage-card variable, the XDG download folder and HOME. ImportModel_C imports the
 * path chosen by index from its list. It shows the failure through the prompts, marks the project
 * list changed in the cache, and closes an open project of the same name through the document.
 */
#include "app/handheld/ui/ImportModel.h"

#include <gtest/gtest.h>

#include "app/handheld/workspace/PrjMapLists.h"
#include "base/vusys/vuProgress.h"
#include "tests/app/handheld/ui/hhUiTestProjects.h"
#include "tests/support/archiveTestUtil.h"
#include "tests/support/scopedEnv.h"

namespace {

namespace fs = std::filesystem;

// Strips root only when the path starts with it, so a root of "/t/" turns "/t/card/b.bwm" into
// "card/b.bwm"; any other path stays whole.
std::vector<std::string> relative(const std::vector<vuWString_C>& paths, const std::string& root) {
    std::vector<std::string> out;
    for (const vuWString_C& p : paths) {
        const std::string path = vuUtf16ToUtf8(p);
        out.push_back(path.rfind(root, 0) == 0 ? path.substr(root.size()) : path);
    }
    return out;
}

// A card with archives in nested folders, a symbolic-link loop, a link to an archive, hidden
// entries and one archive deeper than the limit: the scan ends, finds each archive once and
// sorts them; links and hidden entries are left out.
TEST(ArchiveScan, NestedTreeWithALinkLoopEndsFindsAllSorted) {
    testFolder_C s{"hhscan"};
    const std::string card = s.Native("card") + "/";
    // deep.bwm lies six folders below the card, so a depth limit of 5 misses it and 6 finds it;
    // notes.txt is not an archive, and dot-named entries are hidden.
    for (const char* file : {"b.bwm", "a/Tour.BWM", "a/b/c/Walk.bwm", "z/1.bwm", "a/notes.txt", "a/b/c/d/e/f/deep.bwm",
                             ".hidden/secret.bwm", "a/.old.bwm"}) {
        fs::create_directories(fs::path(card + file).parent_path());
        archiveTest::writeFile(card + file, "x");
    }
    // The loop leads back into "a", so the walk must not follow it; link.bwm points at b.bwm,
    // which must still appear once.
    fs::create_directory_symlink(card + "a", card + "a/b/loop");
    fs::create_symlink(card + "b.bwm", card + "z/link.bwm");
    const std::string home = s.Native("home") + "/";
    fs::create_directories(home + "Downloads");
    archiveTest::writeFile(home + "Downloads/Harbour.bwm", "x");

    std::vector<std::string> steps;
    vuProgress_C progress([&steps](const vuProgress_C& p) { steps.push_back(vuUtf16ToUtf8(p.Step())); });
    // Harbour.bwm can be reached from both the Downloads root and the home root, yet it is
    // expected only once.
    const std::vector<vuWString_C> roots = {vuWString_C(vuUtf8ToUtf16(card)), vuWString_C(vuUtf8ToUtf16(home + "Downloads/")),
                                            vuWString_C(vuUtf8ToUtf16(home))};
    const std::vector<vuWString_C> found = HhScanForArchives(roots, &progress, 5);
    EXPECT_EQ((std::vector<std::string>{"card/a/Tour.BWM", "card/a/b/c/Walk.bwm", "card/b.bwm", "card/z/1.bwm",
                                        "home/Downloads/Harbour.bwm"}),
              relative(found, s.Native() + "/"));
    // The first step reported is the card root itself, trailing slash included.
    EXPECT_FALSE(steps.empty()) << "each folder shows as the step";
    EXPECT_EQ(card, steps.front());

    EXPECT_EQ(6u, HhScanForArchives(roots, nullptr, 6).size()) << "one level more finds the deep one";
    // The fourth argument caps the folders visited; with 3 of them, only 2 archives are reached.
    EXPECT_EQ(2u, HhScanForArchives(roots, nullptr, 6, 3).size()) << "the folder budget ends the walk";
    vuProgress_C cancelled;
    cancelled.Cancel();
    // A progress that is cancelled before the scan starts yields no archives.
    EXPECT_TRUE(HhScanForArchives(roots, &cancelled).empty());
}

TEST(ArchiveScan, RootsAreTheCardsTheDownloadFolderAndHome) {
    testFolder_C s{"hhroots"};
    fs::create_directories(s.Native("card"));
    fs::create_directories(s.Native("config"));
    // "$HOME/Fetched" is expected to resolve to home/Fetched/, which becomes the second root
    // between the cards and home.
    archiveTest::writeFile(s.Native("config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    scopedEnv cards("RAVLET_STORAGE_CARDS", s.Native("card").c_str());
    scopedEnv home("HOME", s.Native("home").c_str());
    scopedEnv config("XDG_CONFIG_HOME", s.Native("config").c_str());
    EXPECT_EQ((std::vector<std::string>{"card/", "home/Fetched/", "home/"}), relative(HhArchiveScanRoots(), s.Native() + "/"));
}

class ImportTest : public hhuitest::workspaceTest {
protected:
    handheld::PrjMapLists_C cache;
};

// An archive imports under its title and marks the project set changed; no selection or a
// damaged archive says "Can not import %s" and keeps nothing.
TEST_F(ImportTest, ImportKeepsTheNameOrSaysWhy) {
    fs::create_directories(s.Native("in"));
    archiveTest::writeRawZip(s.Native("in/Tour.bwm"), {{"bwuser.bwx", "<header/>"}, {"bwuser.poi", "db"}});
    archiveTest::writeFile(s.Native("in/Bad.bwm"), "not an archive");
    ImportModel_C model(mgr, cache, &prompts);
    model.SetPaths({vuWString_C(s.File("in/Bad.bwm")), vuWString_C(s.File("in/Tour.bwm"))});

    // Index -1 selects nothing, and the message then carries an empty name. Index 0 is the damaged
    // file, and its message starts with the path and a newline before the reason.
    EXPECT_FALSE(model.Import(-1, nullptr));
    EXPECT_FALSE(model.Import(0, nullptr));
    ASSERT_EQ(2u, prompts.shown.size());
    EXPECT_EQ("Can not import ", prompts.shown[0]);
    EXPECT_EQ(0u, prompts.shown[1].rfind("Can not import " + s.Native("in/Bad.bwm") + "\n", 0)) << prompts.shown[1];
    EXPECT_TRUE(model.GetImported().IsEmpty());
    // Failed imports leave the project-list flag unset.
    EXPECT_FALSE(cache.IsPrjListChanged());

    vuProgress_C progress;
    EXPECT_TRUE(model.Import(1, &progress)) << (prompts.shown.empty() ? "" : prompts.shown.back());
    EXPECT_EQ(u"Tour", model.GetImported().Str());
    EXPECT_TRUE(fs::exists(s.Native("ws/Tour/bwuser.poi")));
    EXPECT_TRUE(cache.IsPrjListChanged());
    EXPECT_EQ(100, progress.Percent());

    // Replacing the open project closes it through the document first.
    hhuitest::makeProject(s.Native("ws/Walk"), {});
    archiveTest::writeRawZip(s.Native("in/Walk.bwm"), {{"bwuser.bwx", "<header/>"}, {"bwuser.poi", "db"}});
    model.SetPaths({vuWString_C(s.File("in/Walk.bwm"))});
    PrjErr err = -1;
    ASSERT_NE(nullptr, mgr.OpenPrj(u"Walk", err)) << vuUtf16ToUtf8(mgr.GetLastErrorText());
    // A "yes" to the replace prompt makes the import close the open Walk through the document
    // before writing over it.
    prompts.answers = {PrjPrompts_V::answerYes};
    EXPECT_TRUE(model.Import(0, nullptr));
    EXPECT_EQ(u"Walk", model.GetImported().Str());
    EXPECT_EQ((std::vector<std::string>{"Walk"}), document.closed);
    EXPECT_FALSE(mgr.IsPrjOpen());
}

}  // namespace
