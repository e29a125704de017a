// The handheld's workspace manager: the store's workspace pieces plus what the handheld does
// differently. There is no working copy: the handheld edits the open project's database in its
// workspace folder, and projects arrive only as archives, whose tile pyramids it keeps.
//
// Folders (every folder string ends with "/"):
//   {workspace}{name}/              "bwuser.bwx", "bwuser.poi", "icon/", "attachfile/",
//                                   "imagegrid/{map file}/" (one tile pyramid per map image)
//   {workspace}.ravlet-swap-XXXXXX/ an import being built (FolderSwap.h), never a project
//   {workspace}.ravlet-lock-{name}  the claim of a project some program has open
//
// Invariants (tests name the point they check):
//   1. With no valid workspace every project operation is refused; nothing resolves against
//      the current folder.
//   2. A project is opened, replaced or deleted only under its claim (ProjectLock.h), which the
//      desktop program takes too: a project another program has open is refused
//      (prjErrPrjInUse), with the reason in GetLastErrorText.
//   3. A project is opened only when its header and database both exist: a missing database is
//      never replaced by a new empty one.
//   4. Import unpacks with the store's one extractor beside the workspace's projects (same file
//      system), so a refused or damaged archive leaves nothing, and only a whole project is
//      put in place; the replace question comes once it is whole.
//   5. A replaced project is replaced whole in one step (FolderSwap.h): at every instant the
//      workspace holds the old project or the new one.
//   6. Map lists come from a separate database object; the open project is never touched.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/files/FileNameList.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjWorkspaceBase.h"

class vuProgress_C;
struct kwnMapRec_S;

namespace handheld {

// The status text while a replaced project goes.
inline constexpr char16_t deleteOldProjectText[] = u"Delete old project";

class PrjWorkspaceMgr_C final : public PrjWorkspaceBase_C {
public:
    PrjWorkspaceMgr_C();
    ~PrjWorkspaceMgr_C();  // closes the open project
    PrjWorkspaceMgr_C(const PrjWorkspaceMgr_C&) = delete;
    PrjWorkspaceMgr_C& operator=(const PrjWorkspaceMgr_C&) = delete;

    // --- set-up ------------------------------------------------------------------------------
    // Stores the program folder, template folder = {program}Template/, and hands the program
    // folder to the system icon pool. No working copies, no clean-up.
    void Init(std::u16string_view programFolder);
    // SetWorkspace (prjErrNotFolder, prjErrCreateFolder; the old workspace stays then), the
    // prompts, the database factory and the document: PrjWorkspaceBase.h. The document is told first whenever the open project
    // closes: on ClosePrj, and so before OpenPrj, DeletePrj of the open project and an import
    // that replaces it.
    const vuWString_C& GetPrjFolder() const { return prjFolder_; }
    const vuWString_C& GetAttachFolder() const { return attachFolder_; }

    // --- projects ------------------------------------------------------------------------------
    // One entry per project folder, ascending code-unit order; 0 without a workspace.
    int ListPrjs(FileNameList& list) const;
    // PrjExists and FindPrjFolderName compare without case (A to Z): PrjWorkspaceBase.h.
    // Closes the open project, then opens name in place: prjErrOpenPrj when there is no such
    // project, no workspace, its header or database is missing (invariant 3) or the database
    // layer refuses it; prjErrPrjInUse when another program has it open (invariant 2). The open object, or null (also
    // from a test session).
    PrjDB_C* OpenPrj(std::u16string_view name, PrjErr& err);
    // Tells the document (SetDocument), then closes the database and forgets the project;
    // deletes no file. Always prjErrOk.
    PrjErr ClosePrj() override;
    // DeletePrj closes the project first when it is the open one: PrjWorkspaceBase.h.

    // --- maps and files of projects --------------------------------------------------------------
    // The ordinary maps of the project name (no global map), in map order: name = map name,
    // empty extension, state 0. 0 when the project cannot be opened (invariant 6).
    int ListPrjMaps(std::u16string_view name, FileNameList& list) const;
    // {tile folder}{map file}: the folder of the map's tile pyramid, taken from the image list
    // and the disk; empty when the map has no file or no tile folder holds it.
    vuWString_C GetMapGridFolder(const kwnMapRec_S* map) const;
    // The attached file of that name (compared without case) under its real name on disk;
    // empty when none or no project is open.
    vuWString_C GetAttachFilePath(std::u16string_view name) const;

    // --- import --------------------------------------------------------------------------------
    // Imports a project archive (ZIP or packed) as a new project and returns its name: the
    // archive's title, or "%s%d" of it with 2 to 1001 when taken; or the existing project's
    // name when the user agreed to replace it. The project is not opened; its tile pyramids
    // stay. progress (may be null): the unpacking's entries (percent and entry name), then
    // deleteOldProjectText while a replaced project goes. On failure the name is empty,
    // nothing is left in the workspace and err is: prjErrPrjName when the title cannot be a
    // project name; prjErrOpenPrj when the archive cannot be read, is neither format, is damaged,
    // holds a refused entry or no project (also for a cancel); prjErrCreateFile when the unpacked
    // project cannot be written; prjErrCreateFolder when there is no workspace, no folder to
    // build in can be made, every name up to "%s1001" is taken or the project cannot be put in
    // place. GetLastErrorText says why. A project another program has open is not replaced:
    // "Can not delete project %s. Files locked by other applications", and the import goes on
    // under a free name.
    vuWString_C ImportPrj(std::u16string_view archivePath, PrjErr& err, vuProgress_C* progress = nullptr);

    // --- the open project ----------------------------------------------------------------------
    // IsPrjOpen, GetPrjDB, GetPrjDBHandle, GetLastErrorText: PrjWorkspaceBase.h.
    // Tile folders of the open project: name = the map file's title, ext its extension.
    const FileNameList& GetImageList() const { return images_; }
    // Attached files: name = full file name.
    const FileNameList& GetAttachList() const { return attachments_; }

private:
    // The open project's database, claim (invariant 2), name and folder: PrjWorkspaceBase.h.
    vuWString_C tileFolder_;     // {project folder}imagegrid/
    vuWString_C attachFolder_;   // {project folder}attachfile/
    FileNameList images_;        // see GetImageList
    FileNameList attachments_;   // see GetAttachList
};

}  // namespace handheld
