// Puts the store's process-wide objects back as a new process finds them: both icon pools, the
// settings files and the folder utilities' current folder. (Workspace managers are the tests'
// own: each builds one.)
// Test programs that run many tests in one process (the GUI programs) call it before every
// test through storeResetListener_C; fixtures that use a singleton call it in SetUp so that
// they pass alone and in any order.
#pragma once

#include <gtest/gtest.h>

#include "base/files/FolderUtil.h"
#include "base/settings/Registry.h"
#include "base/workspace/IconMgr.h"

inline void ResetStoreSingletons() {
    ProjectIconMgr::ResetInstance();
    SystemPoolIconMgr::ResetInstance();
    RegResetSettingsFiles();
    ResetCurrentFolder();
}

class storeResetListener_C : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetStoreSingletons(); }
};
