/*
 * Holds the Project Manager's rules without its window. It lists the workspace's project folders
 * in a case-folded order, keeps a selected index into that list, and turns Open, Rename, Delete
 * and Import into calls on the document's recorder. After Rename, Delete and Import the list is
 * read again from the workspace, and the selection goes to a name chosen by that command.
 */
#include "app/desktop/logic/ProjectDialogs.h"

#include <algorithm>

#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

bool CheckDialogName(std::u16string_view text, PrjPrompts_V& prompts) {
    if (!text.empty() && text != kNamePlaceholder) return true;
    prompts.ShowMessage(kMustGiveName);
    return false;
}

namespace {

// Only ASCII A to Z are folded; every other character compares by its code unit.
char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool lessNoCase(const vuWString_C& a, const vuWString_C& b) {
    const std::u16string& x = a.Str();
    const std::u16string& y = b.Str();
    const bool less = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                                   [](char16_t p, char16_t q) { return fold(p) < fold(q); });
    const bool greater = std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(),
                                                      [](char16_t p, char16_t q) { return fold(p) < fold(q); });
    // Names that are equal without case fall back to code-unit order, which keeps the order strict
    // and the same on each run. For example, "Alpha" sorts before "alpha" because 'A' (0x41) is
    // below 'a' (0x61).
    return less || (!greater && x < y);
}

}  // namespace

std::vector<vuWString_C> ListProjectFolders(std::u16string_view folder) {
    std::vector<vuWString_C> out;
    if (folder.empty()) return out;
    FileNameList list;
    ListSubFolders(folder, list, true);
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetName(i));
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

void PrjMgrModel_C::FillProjects(std::u16string_view name) {
    projects_ = ListProjectFolders(doc_.Manager().GetWorkspace().Str());
    // Without a match the first project stays selected, or -1 when the workspace lists none.
    selection_ = projects_.empty() ? -1 : 0;
    for (size_t i = 0; i < projects_.size(); ++i) {
        if (vuWcsEqual(projects_[i].Str(), name, true)) {
            selection_ = int(i);
            break;
        }
    }
}

bool PrjMgrModel_C::Open() {
    if (selection_ < 0) return false;
    // Returns false when there is no selection or Recorder gives none; in that case nothing is
    // opened.
    prjCmdObj_C* cmd = doc_.Recorder();
    return cmd && cmd->OpenPrj(SelectedName().Str());
}

bool PrjMgrModel_C::Rename(std::u16string_view newName) {
    if (selection_ < 0) return false;
    // The old name is copied first, because FillProjects below replaces the list that the
    // selection indexes.
    const vuWString_C oldName = SelectedName();
    prjCmdObj_C* cmd = doc_.Recorder();
    const bool ok = cmd && cmd->RenamePrj(oldName.Str(), newName);
    FillProjects(ok ? newName : oldName.Str());
    return ok;
}

bool PrjMgrModel_C::Delete() {
    if (selection_ < 0) return false;
    const vuWString_C name = SelectedName();
    const vuWString_C text = vuFormat(u"Are you sure you want to delete %s?", name);
    if (doc_.Prompts().AskYesNo(text.Str(), PrjPrompts_V::answerYes, PrjPrompts_V::iconNone) !=
        PrjPrompts_V::answerYes)
        return false;
    prjCmdObj_C* cmd = doc_.Recorder();
    const bool ok = cmd && cmd->DeletePrj(name.Str());
    // The empty name matches no named project, so the selection falls back to the first project.
    FillProjects(u"");
    return ok;
}

std::vector<vuWString_C> ChooseArchivesToImport(PrjPrompts_V& prompts) {
    PrjPrompts_V::fileChoice_S choice;
    choice.caption = u"Import Project";
    choice.filter = u"Map File (*.bwm)|*.bwm;*.BWM";
    choice.multiple = true;
    choice.mustExist = true;
    return prompts.ChooseFiles(choice);
}

vuWString_C PrjMgrModel_C::Import() {
    vuWString_C last;
    for (const vuWString_C& path : ChooseArchivesToImport(doc_.Prompts())) {
        // The recorder is asked for on each file. An empty path or a missing recorder skips only
        // that file.
        prjCmdObj_C* cmd = doc_.Recorder();
        if (path.IsEmpty() || !cmd) continue;
        last = cmd->ImportPrj(path.Str());
    }
    // When nothing was imported, the previously selected name stays selected.
    FillProjects(last.IsEmpty() ? SelectedName().Str() : last.Str());
    return last;
}
