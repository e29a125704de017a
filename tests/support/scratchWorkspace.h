// The scratch workspace of the tests that run a program's windows (and of the logic tests
// beside them): a fresh folder holding the program folder "prog", the workspace "ws", the
// settings "config" and a home "home". For the fixture's life the settings files and the home
// are there, so no test reads or writes the user's own; everything goes with the folder.
// A workspace manager (either program's) is put on it with Open and let go with Close.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/project/PrjPrompts.h"
#include "base/workspace/PrjErr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scopedEnv.h"

// mgr (either program's workspace manager) on the program folder and the workspace, asking
// prompts. A workspace that cannot be set fails the test fatally: call under
// ASSERT_NO_FATAL_FAILURE.
template <class Mgr>
void openWorkspace(Mgr& mgr, std::u16string_view programFolder, std::u16string_view workspace, PrjPrompts_V& prompts) {
    mgr.Init(programFolder);
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(workspace));
    mgr.SetPrompts(&prompts);
}

class scratchWorkspace_C : public prjtest::tempTree {
public:
    scratchWorkspace_C() { std::filesystem::create_directories(p("home")); }

    // Both end with "/", as the store writes folders.
    std::u16string ProgramFolder() const { return folder("prog"); }
    std::u16string Workspace() const { return folder("ws"); }

    // mgr on this program folder and workspace (made here first), asking prompts. Call under
    // ASSERT_NO_FATAL_FAILURE.
    template <class Mgr>
    void Open(Mgr& mgr, PrjPrompts_V& prompts) const {
        std::filesystem::create_directories(p("ws"));
        openWorkspace(mgr, ProgramFolder(), Workspace(), prompts);
    }
    // The open project closed and the prompts let go.
    template <class Mgr>
    static void Close(Mgr& mgr) {
        mgr.ClosePrj();
        mgr.SetPrompts(nullptr);
    }

private:
    scopedEnv config_{"XDG_CONFIG_HOME", p("config").c_str()};
    scopedEnv home_{"HOME", p("home").c_str()};
};
