/*
 * Finds project archives by a bounded walk from a few root folders and imports the one picked.
 * scanFolder recurses depth-first over one shared scanState_S, whose folder budget and cancel
 * check stop the whole walk. HhScanForArchives then sorts and deduplicates the results.
 * ImportModel_C hands the chosen path to the workspace manager and, on success, records the
 * project name and flags the map-list cache.
 */
#include "app/handheld/ui/ImportModel.h"

#include <algorithm>

#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"
#include "base/project/PrjDocument.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"

namespace {

constexpr char16_t archiveMask[] = u"*.bwm";

// Shared by every recursion level: foldersLeft is one budget for the whole walk, and depthLeft is
// the deepest level entered.
struct scanState_S {
    vuProgress_C* progress;
    int depthLeft;
    int foldersLeft;
    std::vector<vuWString_C>* found;
};

bool isHidden(const vuWString_C& path) {
    const vuWString_C noSlash = SetFinalSlash(path, false);
    const std::u16string_view p = noSlash.Str();
    const size_t slash = p.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? p : p.substr(slash + 1);
    // Looks at the last path component after dropping a final slash, so a folder "a/.b/" counts as
    // hidden.
    return !name.empty() && name.front() == u'.';
}

void scanFolder(const vuWString_C& folder, int depth, scanState_S& s) {
    // A spent budget or a cancel returns at every level, so the walk unwinds keeping what found
    // already holds.
    if (s.foldersLeft <= 0 || (s.progress && s.progress->IsCancelled())) return;
    --s.foldersLeft;
    if (s.progress) s.progress->SetStep(folder.Str());
    // One listing gives the sub-folders (links are never folders here) and the matching files.
    CFileInfoArray entries;
    entries.AddDir(folder.Str(), archiveMask, false, CFileInfoArray::pathAscending, true);
    for (int i = 0; i < entries.GetSize(); ++i) {
        const CFileInfo& e = entries[i];
        if ((e.GetAttributes() & CFileInfo::attrLink) || isHidden(e.GetFilePath())) continue;
        if (!e.IsDirectory()) s.found->push_back(e.GetFilePath());
    }
    // Files are collected before the depth check, so with scanDepth 0 each root still yields its
    // own archives.
    if (depth >= s.depthLeft) return;
    for (int i = 0; i < entries.GetSize(); ++i) {
        const CFileInfo& e = entries[i];
        if (!e.IsDirectory() || isHidden(e.GetFilePath())) continue;
        scanFolder(SetFinalSlash(e.GetFilePath(), true), depth + 1, s);
    }
}

}  // namespace

std::vector<vuWString_C> HhArchiveScanRoots() {
    std::vector<vuWString_C> roots = HandheldStorageCards();
    for (const vuWString_C& folder : {XdgDownloadFolder(), HomeFolder()})
        if (!folder.IsEmpty()) roots.push_back(folder);
    return roots;
}

std::vector<vuWString_C> HhScanForArchives(const std::vector<vuWString_C>& roots, vuProgress_C* progress, int scanDepth,
                                           int scanFolders) {
    std::vector<vuWString_C> found;
    scanState_S state{progress, scanDepth, scanFolders, &found};
    for (const vuWString_C& root : roots)
        if (!root.IsEmpty()) scanFolder(SetFinalSlash(root, true), 0, state);
    std::sort(found.begin(), found.end(), [](const vuWString_C& a, const vuWString_C& b) { return IsStringLess(a.Str(), b.Str()); });
    // unique only removes adjacent duplicates, so it needs the sort first; overlapping roots can
    // reach the same file twice.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool ImportModel_C::Import(int selected, vuProgress_C* progress) {
    // Cleared first, so GetImported is empty after a failed import.
    imported_.Empty();
    const bool hasPath = selected >= 0 && static_cast<size_t>(selected) < paths_.size();
    const vuWString_C path = hasPath ? paths_[static_cast<size_t>(selected)] : vuWString_C();
    if (hasPath) {
        PrjErr err = prjErrOk;
        const vuWString_C name = mgr_.ImportPrj(path.Str(), err, progress);
        if (err == prjErrOk && !name.IsEmpty()) {
            imported_ = name;
            cache_.MarkPrjListChanged();
            return true;
        }
    }
    if (prompts_) {
        // With no valid selection the path is empty, so the text names no file and no manager
        // reason is added.
        std::u16string text = vuFormat(u"Can not import %s", path);
        if (hasPath && !mgr_.GetLastErrorText().empty()) text += u"\n" + mgr_.GetLastErrorText();
        prompts_->ShowInfo(text);
    }
    return false;
}
