// The import behind CImportDialog: the project archives ("*.bwm") found on the device, and the
// import of the chosen one into the workspace.
//
// Scan rules (HhScanForArchives):
//   1. Only the roots given are walked (HhArchiveScanRoots: the storage cards, the download
//      folder and the home folder), never the whole file system.
//   2. Symbolic links are never followed nor listed: a link to a folder is not entered, a link
//      named "*.bwm" is not offered. Hidden entries (a leading ".") are left out.
//   3. At most scanDepth folder levels below each root are entered, and at most scanFolders
//      folders in all, so the scan ends on any tree.
//   4. The result is every matching file once, sorted by path in code-unit order.
//   5. Progress: each folder entered is the step text; a cancel stops the walk with what was
//      found so far.
// Import rules (ImportModel_C::Import):
//   6. No selection, or an import the workspace manager refuses: "Can not import %s" with the
//      path and the reason; nothing is kept and the dialog stays.
//   7. A success keeps the new project's name and marks the project set changed.
#pragma once

#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

class PrjPrompts_V;
class vuProgress_C;
namespace handheld {
class PrjMapLists_C;
class PrjWorkspaceMgr_C;
}  // namespace handheld

inline constexpr int hhArchiveScanDepth = 6;
inline constexpr int hhArchiveScanFolders = 20000;

// Rule 1 for this machine: HandheldStorageCards, XdgDownloadFolder, HomeFolder (those that are
// set), each ending with "/".
std::vector<vuWString_C> HhArchiveScanRoots();

// Rules 2 to 5. progress may be null.
std::vector<vuWString_C> HhScanForArchives(const std::vector<vuWString_C>& roots, vuProgress_C* progress = nullptr,
                                           int scanDepth = hhArchiveScanDepth, int scanFolders = hhArchiveScanFolders);

class ImportModel_C {
public:
    ImportModel_C(handheld::PrjWorkspaceMgr_C& mgr, handheld::PrjMapLists_C& cache, PrjPrompts_V* prompts)
        : mgr_(mgr), cache_(cache), prompts_(prompts) {}

    void SetPaths(std::vector<vuWString_C> paths) { paths_ = std::move(paths); }
    const std::vector<vuWString_C>& GetPaths() const { return paths_; }

    // Rules 6 and 7 for the selected path (-1: none); true on success.
    bool Import(int selected, vuProgress_C* progress);
    // The imported project's name; empty until an import succeeded.
    const vuWString_C& GetImported() const { return imported_; }

private:
    handheld::PrjWorkspaceMgr_C& mgr_;
    handheld::PrjMapLists_C& cache_;
    PrjPrompts_V* prompts_;
    std::vector<vuWString_C> paths_;
    vuWString_C imported_;
};
