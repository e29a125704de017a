/*
 * Carries out the Icon Manager's commands on the store's two singletons, the system pool and the
 * project pool. icons_ holds a copy of each pool's names and selected_ holds the rows the window
 * selected. Each command checks its Can* rule, works through the selected names one at a time,
 * reports each failure through the document's prompts and goes on. It then refills the side it
 * changed, which clears that side's selection. Commands read only selected_, so the window must
 * call SetSelection before running one.
 */
#include "app/desktop/icons/IconMgrModel.h"

#include <algorithm>

#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/project/ProjectName.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjErr.h"

namespace {

SystemPoolIconMgr& systemPool() { return SystemPoolIconMgr::GetInstance(); }
ProjectIconMgr& projectPool() { return ProjectIconMgr::GetInstance(); }

// Names are kept in the order ListIcons gives, and the window shows its rows in this same order.
std::vector<vuWString_C> listNames(IconMgr& pool) {
    FileNameList list;
    pool.ListIcons(list);
    std::vector<vuWString_C> names;
    names.reserve(list.GetCount());
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetName(i));
    return names;
}

}  // namespace

IconMgrModel_C::IconMgrModel_C(CLomzoDoc& doc) : doc_(doc) {}

PrjPrompts_V& IconMgrModel_C::prompts() const { return doc_.Prompts(); }

bool IconMgrModel_C::HasProject() const { return doc_.HasProject(); }

void IconMgrModel_C::Fill() {
    FillSide(poolSide);
    FillSide(projectSide);
}

void IconMgrModel_C::FillSide(side_E side) {
    selected_[side].clear();
    if (side == poolSide) icons_[side] = listNames(systemPool());
    else icons_[side] = HasProject() ? listNames(projectPool()) : std::vector<vuWString_C>();
}

// Rows outside the list are dropped, and the rest are sorted and made unique. For example, {3, 1,
// 3, 9} on four names gives {1, 3}.
void IconMgrModel_C::SetSelection(side_E side, const std::vector<int>& rows) {
    std::vector<int>& sel = selected_[side];
    sel.clear();
    for (int row : rows)
        if (row >= 0 && row < int(icons_[side].size())) sel.push_back(row);
    std::sort(sel.begin(), sel.end());
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
}

std::vector<vuWString_C> IconMgrModel_C::SelectedNames(side_E side) const {
    std::vector<vuWString_C> names;
    // Every row was checked against icons_ in SetSelection, and FillSide clears the rows, so each
    // index is in range.
    for (int row : selected_[side]) names.push_back(icons_[side][row]);
    return names;
}

void IconMgrModel_C::projectChanged() {
    doc_.SetModifiedFlag(true);
    // The document is marked first; the hook runs only if one was set.
    if (projectIconsChanged_) projectIconsChanged_();
}

bool IconMgrModel_C::AddToProject() {
    if (!CanAddToProject()) return false;
    for (const vuWString_C& name : SelectedNames(poolSide)) {
        // An empty result from AddIconFromPool means nothing was added, and this is reported as a
        // failed copy.
        if (projectPool().AddIconFromPool(name.Str()).IsEmpty()) ShowPrjErrorMsg(prompts(), prjErrCopyFile, name.Str());
    }
    // The project side is refilled and marked even when every copy failed, and true is returned.
    FillSide(projectSide);
    projectChanged();
    return true;
}

bool IconMgrModel_C::CopyToPool() {
    if (!CanCopyToPool()) return false;
    for (const vuWString_C& name : SelectedNames(projectSide)) {
        if (!projectPool().CopyIconToPool(systemPool(), name.Str()))
            ShowPrjErrorMsg(prompts(), prjErrCopyFile, name.Str());
    }
    // Only the pool changes, so the document is not marked modified and the project selection is
    // kept.
    FillSide(poolSide);
    return true;
}

bool IconMgrModel_C::DeleteProjectIcons() {
    if (!CanDeleteProjectIcons() || !HasProject()) return false;
    bool removed = false;
    for (const vuWString_C& name : SelectedNames(projectSide)) {
        const PrjErr err = projectPool().DeleteIcon(name.Str());
        if (err != prjErrOk) ShowPrjErrorMsg(prompts(), err, name.Str());
        else removed = true;
    }
    // When every delete failed, false is returned and the window keeps its rows.
    if (!removed) return false;
    FillSide(projectSide);
    projectChanged();
    return true;
}

bool IconMgrModel_C::DeletePoolIcons() {
    if (!CanDeletePoolIcons()) return false;
    const std::vector<vuWString_C> names = SelectedNames(poolSide);
    // A single name is quoted in the question; several are counted instead. For example, three
    // selected icons ask "Delete 3 icons from the icon pool?".
    const vuWString_C question = names.size() == 1 ? vuFormat(kIconDeleteOneQuestion, names.front())
                                                   : vuFormat(kIconDeleteManyQuestion, int(names.size()));
    if (prompts().AskYesNo(question.Str(), PrjPrompts_V::answerNo, PrjPrompts_V::iconWarning) !=
        PrjPrompts_V::answerYes)
        return false;
    for (const vuWString_C& name : names) {
        const PrjErr err = systemPool().DeleteIcon(name.Str());
        if (err != prjErrOk) ShowPrjErrorMsg(prompts(), err, name.Str());
    }
    FillSide(poolSide);
    return true;
}

bool IconMgrModel_C::Import() {
    PrjPrompts_V::fileChoice_S choice;
    choice.caption = kIconImportCaption;
    choice.filter = kIconFileFilter;
    choice.multiple = true;
    choice.mustExist = true;
    // The start folder is read under the "icon" key, and the first chosen file's folder is stored
    // under the same key for the next import.
    const vuWString_C folder = FileChoiceFolder("icon", userFolder_E::pictures);
    choice.defaultFolder = folder.Str();
    const std::vector<vuWString_C> paths = prompts().ChooseFiles(choice);
    // An empty result means the choice was cancelled; nothing is imported.
    if (paths.empty()) return false;
    KeepFileChoiceFolder("icon", paths.front().Str());
    for (const vuWString_C& path : paths)
        if (!path.IsEmpty()) importFile(path);
    FillSide(poolSide);
    return true;
}

void IconMgrModel_C::importFile(const vuWString_C& path) {
    IconMgr& pool = systemPool();
    const FilePathParts_S parts = SplitFilePath(path.Str());
    // The title is checked before any question or copy, so a bad name leaves the pool untouched.
    if (!prjIsSafeName(parts.title)) {
        prompts().ShowError(vuFormat(kIconBadFileName, path));
        return;
    }
    // The pool's files of the same title, before the copy (rule 5: the replaced ones go).
    FileNameList before;
    // before stays empty unless a replace was confirmed, so for a new title the loop below deletes
    // nothing.
    if (IconMgr::HasIcon(pool, path.Str())) {
        const vuWString_C question = vuFormat(kIconReplaceQuestion, path);
        if (prompts().AskOkCancel(question.Str(), PrjPrompts_V::answerCancel) != PrjPrompts_V::answerOk) return;
        pool.ListIcons(before);
    }
    if (IconMgr::ImportIconFile(pool, path.Str()).IsEmpty()) {
        ShowPrjErrorMsg(prompts(), prjErrCopyFile, path.Str());
        return;
    }
    // The new file is in place; only now do the old pictures of that title go.
    for (int i = 0; i < before.GetCount(); ++i) {
        // Only files with the same title and a different extension go. Importing flag.png over
        // flag.bmp deletes flag.bmp. Over flag.png it deletes nothing, since the copy took that
        // file's place.
        if (before.GetName(i) != parts.title || before.GetExt(i) == parts.ext) continue;
        const vuWString_C old = JoinPath(pool.GetFolder(), before.GetName(i).Str() + before.GetExt(i).Str(), false);
        std::u16string why;  // the message names the file, as it always has
        if (!DeleteFiles(old.Str(), why)) ShowPrjErrorMsg(prompts(), prjErrDeleteFile, old.Str());
    }
}

IconMgrModel_C::renameResult_E IconMgrModel_C::Rename(side_E side, std::u16string_view oldName,
                                                      std::u16string_view newName) {
    // The checks run in order: an empty new name is asked again first. Then an empty old name, an
    // unchanged name or a missing project is accepted without touching the store.
    if (newName.empty()) return renameEditAgain;
    if (oldName.empty() || oldName == newName) return renameAccepted;
    if (side == projectSide && !HasProject()) return renameAccepted;
    PrjErr err = side == poolSide ? IconMgr::RenameIconFile(systemPool(), oldName, newName)
                                  : projectPool().RenameIcon(oldName, newName);
    // The pool gives one code for a refused and a taken name; a taken one is named, as the
    // project's own rename does.
    if (err == prjErrIconName && side == poolSide && !systemPool().GetIconPath(newName).IsEmpty()) err = prjErrIconExists;
    if (err != prjErrOk) {
        ShowPrjErrorMsg(prompts(), err, newName);
        return renameEditAgain;
    }
    // Refilling clears this side's selection. Only a project rename marks the document.
    FillSide(side);
    if (side == projectSide) projectChanged();
    return renameAccepted;
}
