#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "base/files/FolderSwap.h"
#include "base/files/FolderUtil.h"
#include "base/files/FileNameList.h"
#include "tests/support/prjTestTree.h"

namespace {

using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;
using strings = std::set<std::string>;

struct exchangeOff {
    explicit exchangeOff(bool off) { FolderSwap_C::UseExchangeForTests(!off); }
    ~exchangeOff() { FolderSwap_C::UseExchangeForTests(true); }
};

// Builds "new" holding n.txt = text in a swap of parent.
void fill(FolderSwap_C& swap, const std::string& text) {
    const std::string folder = u8(swap.NewFolder());
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    std::ofstream(folder + "n.txt") << text;
}

TEST(FolderSwap, ReplacesAndCreatesWholeWithAndWithoutTheExchange) {
    for (const bool noExchange : {false, true}) {
        SCOPED_TRACE(noExchange ? "rename path" : "exchange");
        exchangeOff mode(noExchange);
        tempTree t;
        t.write("ws/Tour/old.txt", "old");
        std::u16string why;
        {
            FolderSwap_C swap;
            ASSERT_TRUE(swap.Begin(t.w("ws"), why)) << u8(why);
            fill(swap, "new");
            ASSERT_TRUE(swap.Commit(u"Tour", FolderSwap_C::replaceOrCreate, why)) << u8(why);
        }
        EXPECT_EQ((strings{"Tour/", "Tour/n.txt"}), t.list("ws"));
        EXPECT_EQ("new", t.read("ws/Tour/n.txt"));
        {   // createOnly never replaces; the abandoned folder goes
            FolderSwap_C swap;
            ASSERT_TRUE(swap.Begin(t.w("ws"), why));
            fill(swap, "other");
            EXPECT_FALSE(swap.Commit(u"Tour", FolderSwap_C::createOnly, why));
            EXPECT_FALSE(why.empty());
        }
        EXPECT_EQ((strings{"Tour/", "Tour/n.txt"}), t.list("ws"));
        {
            FolderSwap_C swap;
            ASSERT_TRUE(swap.Begin(t.w("ws"), why));
            fill(swap, "made");
            EXPECT_TRUE(swap.Commit(u"Walk", FolderSwap_C::createOnly, why));
        }
        EXPECT_EQ("made", t.read("ws/Walk/n.txt"));
        {   // every move onto the name fails (the put-back too, on the rename path): the old
            // folder is back whole, at once or by the next start's recovery
            FolderSwap_C swap;
            ASSERT_TRUE(swap.Begin(t.w("ws"), why));
            fill(swap, "lost");
            vuScopedFileFault_C fault(prjtest::failOn(vuFileOp_E::Rename, "ws/Tour"));
            why.clear();
            EXPECT_FALSE(swap.Commit(u"Tour", FolderSwap_C::replaceOrCreate, why));
            EXPECT_FALSE(why.empty());
        }
        RecoverFolderSwaps(t.w("ws"));
        EXPECT_EQ((strings{"Tour/", "Tour/n.txt", "Walk/", "Walk/n.txt"}), t.list("ws"));
        EXPECT_EQ("new", t.read("ws/Tour/n.txt"));
    }
}

// R1 to R4: every state a crash can leave, made by hand.
TEST(FolderSwap, RecoveryFinishesOrUndoesAndNeverDeletesTheOnlyCopy) {
    tempTree t;
    t.write("ws/Tour/n.txt", "whole");
    // R3: a half-built new folder beside a whole project.
    t.write("ws/.ravlet-swap-aaaaaa/new/n.txt", "half");
    // R2: the old project moved aside, the new one not yet in place.
    t.write("ws/.ravlet-swap-bbbbbb/old/n.txt", "walk old");
    t.write("ws/.ravlet-swap-bbbbbb/new/n.txt", "walk new");
    t.write("ws/.ravlet-swap-bbbbbb/target", "Walk");
    // R4: an old folder without its record stays.
    t.write("ws/.ravlet-swap-cccccc/old/n.txt", "only copy");
    // R1: a running swap.
    FolderSwap_C running;
    std::u16string why;
    ASSERT_TRUE(running.Begin(t.w("ws"), why));
    fill(running, "running");
    const std::string runningName = u8(running.NewFolder()).substr(t.p("ws/").size());

    EXPECT_EQ(2, RecoverFolderSwaps(t.w("ws")));
    EXPECT_EQ("whole", t.read("ws/Tour/n.txt"));
    EXPECT_EQ("walk old", t.read("ws/Walk/n.txt"));
    EXPECT_EQ("only copy", t.read("ws/.ravlet-swap-cccccc/old/n.txt"));
    EXPECT_TRUE(t.exists("ws/" + runningName + "n.txt"));
    EXPECT_FALSE(t.exists("ws/.ravlet-swap-aaaaaa"));
    EXPECT_FALSE(t.exists("ws/.ravlet-swap-bbbbbb"));

    // The listings never show a swap folder or a temporary file as a project or a file.
    t.write("ws/Tour/image/.ravlet-tmp-1-1", "half a copy");
    t.write("ws/Tour/image/a.jpg", "a");
    FileNameList list;
    ListSubFolders(t.folder("ws"), list, true);
    EXPECT_EQ(2, list.GetCount());
    ListFiles(t.folder("ws/Tour/image"), list, false);
    ASSERT_EQ(1, list.GetCount());
    EXPECT_EQ(u"a", list.GetName(0).Str());
    EXPECT_EQ(1, RemoveStaleTempNames(t.w("ws/Tour")));
    EXPECT_EQ((strings{"image/", "image/a.jpg", "n.txt"}), t.list("ws/Tour"));
}

}  // namespace
