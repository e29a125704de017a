/*
 * Applies the folders, offers import when the workspace lists no project, then shows the map list.
 */
#include "app/handheld/ui/HhStartup.h"

#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileNameList.h"

PrjErr HhRunStartup(std::u16string_view programFolder, HhOptions_C& options, handheld::PrjWorkspaceMgr_C& mgr,
                    HhStartupDialogs_V& dialogs) {
    const PrjErr err = options.ApplyFolders(programFolder, mgr);
    FileNameList projects;
    // A folder error does not skip anything here; it is only returned after both dialogs.
    if (mgr.ListPrjs(projects) == 0) dialogs.ShowImport();
    dialogs.ShowMapList();
    return err;
}
