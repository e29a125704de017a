// The handheld's settings object (the Options dialog's state): the workspace folder, its
// candidates and the overview switch, read once per run and changed only through Apply.
//
// Rules:
//   1. The workspace is chosen on the first GetWorkspace (WorkspaceChoice.h) and written back.
//   2. The overview switch is read on the first IsOverviewOn ("Overview", on when missing).
//   3. Apply (the dialog's OK) stores a changed workspace; the program's views let go of the
//      open project (the hook, while its database is still open); the cached map lists are
//      emptied and the open project is closed, so nothing of the old workspace stays on screen
//      or in memory; then the workspace goes to the workspace manager, and only a workspace it
//      accepts is stored (a refused one keeps the old one in the settings, as in the manager).
//      Last it stores the overview switch.
#pragma once

#include <functional>

#include "app/handheld/ui/WorkspaceChoice.h"
#include "base/workspace/PrjErr.h"

namespace handheld {
class PrjWorkspaceMgr_C;
}

class HhOptions_C {
public:
    static HhOptions_C& GetInstance();

    // The environment discovery looks at; set before the first GetWorkspace (tests do).
    void SetEnv(HhWorkspaceEnv_S env) { env_ = std::move(env); }
    // Called on a workspace change before the open project closes (rule 3): the program's
    // views drop every record of it.
    void SetWorkspaceChangedHook(std::function<void()> hook) { onWorkspaceChanged_ = std::move(hook); }

    const vuWString_C& GetWorkspace();
    bool IsOverviewOn();
    // The candidates the dialog's list offers (the slots up to the first empty one).
    const HhWorkspaceSlots_T& GetCandidates();

    struct choice_S {
        vuWString_C workspace;  // the list's entry; empty: none chosen
        bool overview = true;
    };
    // Rule 3. Returns the workspace manager's result for a changed workspace, else 0.
    PrjErr Apply(const choice_S& choice, handheld::PrjWorkspaceMgr_C& mgr);

    // Start-up: program folder and workspace to the manager (Init, then SetWorkspace).
    PrjErr ApplyFolders(std::u16string_view programFolder, handheld::PrjWorkspaceMgr_C& mgr);

    // Forgets everything read, as at the start of a run (tests).
    void Reset();

private:
    HhOptions_C() = default;
    void initWorkspace();

    HhWorkspaceEnv_S env_;
    bool workspaceChosen_ = false;  // rule 1 ran
    bool overviewRead_ = false;     // rule 2 ran
    vuWString_C workspace_;         // ends with "/"; empty when there is no candidate at all
    HhWorkspaceSlots_T candidates_;
    bool overview_ = true;
    std::function<void()> onWorkspaceChanged_;
};
