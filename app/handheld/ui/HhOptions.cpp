/*
 * Holds one options object for the whole run. It reads the workspace and the overview switch from
 * the settings store on first request and keeps them cached. GetWorkspace and GetCandidates share
 * one discovery pass. Apply is the only path that changes the workspace: it clears the old project
 * state, hands the new folder to the manager, and keeps the folder only when the manager accepts
 * it.
 */
#include "app/handheld/ui/HhOptions.h"

#include "app/handheld/platform/HhSettings.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FolderUtil.h"

HhOptions_C& HhOptions_C::GetInstance() {
    static HhOptions_C options;
    return options;
}

void HhOptions_C::Reset() {
    workspaceChosen_ = false;
    overviewRead_ = false;
    workspace_.Empty();
    candidates_ = {};
    overview_ = true;
}

void HhOptions_C::initWorkspace() {
    // The flag is set before discovery, so an empty result is not searched again on the next call.
    workspaceChosen_ = true;
    // An env_ without canList set is replaced by HhCurrentWorkspaceEnv(), so SetEnv only counts
    // when it supplies canList.
    candidates_ = HhFindWorkspaceCandidates(env_.canList ? env_ : HhCurrentWorkspaceEnv());
    workspace_ = HhChooseWorkspace(candidates_, HhSettings_C::ReadRegString(hhWorkspaceValue));
    // The setting is written without the final slash, while workspace_ keeps the chooser's form;
    // an empty choice leaves the stored setting alone.
    if (!workspace_.IsEmpty()) HhSettings_C::WriteRegString(hhWorkspaceValue, SetFinalSlash(workspace_, false));
}

const vuWString_C& HhOptions_C::GetWorkspace() {
    if (!workspaceChosen_) initWorkspace();
    return workspace_;
}

const HhWorkspaceSlots_T& HhOptions_C::GetCandidates() {
    if (!workspaceChosen_) initWorkspace();
    return candidates_;
}

bool HhOptions_C::IsOverviewOn() {
    if (!overviewRead_) {
        overviewRead_ = true;
        overview_ = HhSettings_C::ReadRegDword(hhOverviewValue, true);
    }
    return overview_;
}

PrjErr HhOptions_C::Apply(const choice_S& choice, handheld::PrjWorkspaceMgr_C& mgr) {
    PrjErr err = prjErrOk;
    // An empty entry or the same folder skips the teardown, so a change to the overview alone
    // keeps the project open.
    if (!choice.workspace.IsEmpty() && !HhSameFolder(choice.workspace, GetWorkspace())) {
        const vuWString_C folder = SetFinalSlash(choice.workspace, true);
        if (onWorkspaceChanged_) onWorkspaceChanged_();
        handheld::g_PrjMapLists().Clear();
        mgr.ClosePrj();
        // The folder is created before the manager is asked to use it.
        HhMakeFolderPath(folder);
        err = mgr.SetWorkspace(folder);
        // A refused folder is not stored: the settings name the workspace in use.
        if (err == prjErrOk) {
            workspace_ = folder;
            HhSettings_C::WriteRegString(hhWorkspaceValue, SetFinalSlash(workspace_, false));
        }
    }
    // The overview is stored whatever the workspace result was; only that result is returned.
    overviewRead_ = true;
    overview_ = choice.overview;
    HhSettings_C::WriteRegDword(hhOverviewValue, choice.overview ? 1 : 0);
    return err;
}

PrjErr HhOptions_C::ApplyFolders(std::u16string_view programFolder, handheld::PrjWorkspaceMgr_C& mgr) {
    const vuWString_C workspace = GetWorkspace();
    mgr.Init(programFolder);
    return mgr.SetWorkspace(workspace);
}
