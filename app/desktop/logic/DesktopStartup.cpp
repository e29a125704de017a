/*
 * Chooses the workspace folder at start and shows the project error boxes. InitWorkspaceFolder
 * takes the stored folder or the default, retries with the default only when a stored folder
 * fails, and reports each failure through ShowPrjErrorMsg. The folder it returns is what the
 * manager holds afterwards, not what was asked for.
 */
#include "app/desktop/logic/DesktopStartup.h"

#include "app/desktop/logic/DesktopSettings.h"
#include "base/files/FolderUtil.h"
#include "base/workspace/PrjWorkspaceMgr.h"

WorkspaceChoice_S InitWorkspaceFolder(PrjWorkspaceMgr_C& mgr, std::u16string_view programFolder,
                                      std::u16string_view defaultFolder, PrjPrompts_V& prompts) {
    WorkspaceChoice_S choice;
    vuWString_C folder = GetWorkspaceLocation();
    const bool stored = !folder.IsEmpty();
    if (!stored) {
        folder = SetFinalSlash(defaultFolder, false);
        if (!folder.IsEmpty()) SetWorkspaceLocation(folder.Str());
    }
    if (mgr.Init(programFolder) != prjErrOk)
        ShowPrjErrorMsg(prompts, prjErrCreateFolder, programFolder, mgr.GetLastErrorText());
    // An empty folder counts as prjErrCreateFolder without calling SetWorkspace, so the manager
    // never receives an empty path.
    PrjErr err = folder.IsEmpty() ? prjErrCreateFolder : mgr.SetWorkspace(folder.Str());
    if (err != prjErrOk) {
        ShowPrjErrorMsg(prompts, err, folder.Str());
        if (stored) {
            choice.openOptions = true;
            const vuWString_C fallback = SetFinalSlash(defaultFolder, false);
            err = fallback.IsEmpty() ? prjErrCreateFolder : mgr.SetWorkspace(fallback.Str());
            if (err != prjErrOk) ShowPrjErrorMsg(prompts, err, fallback.Str());
        }
    }
    choice.folder = mgr.GetWorkspace();
    return choice;
}

void ShowPrjErrorMsg(PrjPrompts_V& prompts, PrjErr code, std::u16string_view name, std::u16string_view reason) {
    const vuWString_C text = prjErrMessage(code, name);
    if (text.IsEmpty()) return;
    // Example: with a reason, the box shows the code's text, a line break, then the reason.
    prompts.ShowError(reason.empty() ? text.Str() : text.Str() + u"\n" + std::u16string(reason));
}
