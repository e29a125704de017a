/*
 * Checks that ResetStoreSingletons returns the store's process-wide objects to the state a new
 * process finds. The test fills the icon managers' folders, adds an unsaved settings entry and
 * sets the current folder, then expects each to be empty or gone after the reset.
 */
#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <string>

#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scopedEnv.h"
#include "tests/support/storeReset.h"

// Every process-wide object of the store, given state of each kind a test leaves behind,
// comes back as a new process finds it.
TEST(StoreReset, EverySingletonStartsAgainEmpty) {
    prjtest::tempTree t;
    ::mkdir(t.p("ws").c_str(), 0755);
    // Points the settings files at the scratch tree, so the re-read after the reset reads this
    // test's files only.
    scopedEnv config("XDG_CONFIG_HOME", t.p("config").c_str());

    {
        // The manager is scoped so it is gone before the reset; only the state it left in the
        // singletons is checked.
        PrjWorkspaceMgr_C before;
        before.Init(t.folder("prog"));
        ASSERT_EQ(prjErrOk, before.SetWorkspace(t.w("ws")));
    }
    ProjectIconMgr::GetInstance().OpenPrj(t.folder("work"), t.w("ws/Tour"));
    ASSERT_FALSE(SystemPoolIconMgr::GetInstance().GetFolder().IsEmpty()) << "Init sets the system pool's folder";
    ASSERT_FALSE(ProjectIconMgr::GetInstance().GetFolder().IsEmpty());
    // The entry is written but never flushed, so it disappears once the reset makes the file be
    // read again.
    RegSettingsFile(RegRoot_E::Desktop)->Write("/Unsaved", "only in memory");
    ASSERT_TRUE(SetCurrentFolder(u"/somewhere"));

    ResetStoreSingletons();

    EXPECT_TRUE(SystemPoolIconMgr::GetInstance().GetFolder().IsEmpty());
    EXPECT_TRUE(ProjectIconMgr::GetInstance().GetFolder().IsEmpty());
    EXPECT_TRUE(ProjectIconMgr::GetInstance().GetSourceIconFolder().IsEmpty());
    EXPECT_FALSE(RegSettingsFile(RegRoot_E::Desktop)->HasEntry("/Unsaved")) << "the file is read again";
    EXPECT_EQ(0, GetCurrentFolder(0, nullptr));
}
