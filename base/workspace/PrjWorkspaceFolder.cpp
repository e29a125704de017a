/*
 * Prepares the workspace folder, lists its project folders and finds one by name.
 * prjPrepareWorkspaceFolder checks the path, makes the folder, and only then stores it and tidies
 * it (swap recovery, stale locks). prjFindFolderName works from prjListFolders, so folders whose
 * names start with "." are never matched as projects.
 */
#include "base/workspace/PrjWorkspaceFolder.h"

#include "base/files/FileNameList.h"
#include "base/files/FolderSwap.h"
#include "base/files/FolderUtil.h"
#include "base/files/ProjectLock.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

PrjErr prjPrepareWorkspaceFolder(std::u16string_view folder, vuWString_C& workspace, std::u16string& why) {
    const vuWString_C bare = SetFinalSlash(folder, false);
    // The final slash is stripped first, so "/data/ws/" and "/data/ws" are treated alike. A
    // leading "/" is the only absolute test: "ws" and "" both give prjErrCreateFolder.
    if (bare.IsEmpty() || bare.Str()[0] != u'/') {
        why = vuFormat(u"The workspace \"%s\" is not an absolute folder path.", folder);
        return prjErrCreateFolder;
    }
    // A link to a folder is a folder here: the user may keep the workspace elsewhere.
    const bool isFolder = vuFolderExistsFollowingLinks(bare);
    // Something present under that name that is not a folder, even through links, gives
    // prjErrNotFolder instead of an attempt to create it.
    if (vuFileExists(bare) && !isFolder) {
        why = vuFormat(u"The workspace \"%s\" is not a folder.", bare);
        return prjErrNotFolder;
    }
    if (!isFolder && !CreateFolderIfMissing(bare, why)) return prjErrCreateFolder;
    // Checked again after creation, so a create call that reports success but leaves no folder
    // still fails.
    if (!vuFolderExistsFollowingLinks(bare)) {
        why = vuFormat(u"The workspace \"%s\" cannot be made.", bare);
        return prjErrCreateFolder;
    }
    // workspace is assigned only here, after every check has passed, so any failure above leaves
    // the caller's value unchanged.
    workspace = SetFinalSlash(bare, true);
    RecoverFolderSwaps(workspace);
    ProjectLock_C::RemoveStaleLocks(workspace);
    return prjErrOk;
}

int prjListFolders(std::u16string_view workspace, FileNameList& list) {
    list.Clear();
    if (workspace.empty()) return 0;
    FileNameList folders;
    ListSubFolders(workspace, folders, true);
    for (int i = 0; i < folders.GetCount(); ++i) {
        const vuWString_C name = folders.GetName(i);
        // Empty names are skipped as well as dot-names.
        if (!name.IsEmpty() && name.Str()[0] != u'.') list.Add(name, folders.GetExt(i));
    }
    return list.GetCount();
}

vuWString_C prjFindFolderName(std::u16string_view workspace, std::u16string_view name) {
    if (workspace.empty() || name.empty()) return vuWString_C();
    FileNameList folders;
    prjListFolders(workspace, folders);
    // The first case-insensitive match is kept while the scan goes on, because an exact match
    // later in the list must win. With folders "ALPHA" and "Alpha" in code-unit order, "Alpha"
    // returns "Alpha", while "alpha" returns "ALPHA".
    int folded = -1;
    for (int i = 0; i < folders.GetCount(); ++i) {
        const vuWString_C found = folders.GetName(i);
        if (found == name) return found;
        if (folded < 0 && vuWcsEqual(found, name, true)) folded = i;
    }
    return folded >= 0 ? folders.GetName(folded) : vuWString_C();
}
