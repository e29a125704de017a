// PrjWorkspaceMgr_C: where projects live, and the one open project.
//
// Folders (every folder string ends with "/"):
//   {program}/Template/{template}/       one complete project folder per template
//   {program}/ActiveProject/{working}/   a working copy per open project (WorkingCopy.h)
//   {workspace}/{project}/               "bwuser.bwx", "bwuser.poi", "image/", "icon/",
//                                        "attachfile/"
// A working copy holds the header and database being edited, the lock file, and in "image/",
// "icon/" and "attachfile/" only what was added since the last save. The image and attachment
// lists record additions (state 1) and removals (state 2) until SavePrj applies them.
//
// Invariants (tests name the point they check):
//   1. Every name that becomes a folder passes prjIsSafeName (create, save as, template,
//      rename); a refused name gives prjErrPrjName before anything is made, moved or deleted.
//   2. Project names compare without case (A to Z); the folder used is the one on disk, and the
//      open project's name is that folder's name.
//   3. Save builds the saved project whole beside the old one and swaps it in (FolderSwap.h):
//      unchanged files hard-linked (or copied), added images, icons and attachments copied,
//      the working database and header copied, removed files left out (exactly the file each
//      entry names). A failure (a full disk too) leaves the saved project exactly as it was
//      and returns its code; the lists and the modified mark stay, and a second save works.
//   4. New projects, Save As copies and templates are built beside their target and put in
//      place by the same swap; a replaced template is deleted only once the new one stands in
//      its place. A failure leaves the open project open and untouched.
//   5. Open copies the header and the database, both of which must exist, and opens the copy
//      only when both copies are whole: a missing database is never replaced by a new empty
//      one (a later save would put it over the project).
//   6. RenamePrj changes the open project's name only once its folder has moved.
//   7. The open project stays in the folder it was opened from: a new workspace serves the next
//      project operation, and its projects of the same name are other projects.
//   8. One program per project: the open project's ProjectLock_C is held from before its
//      working copy is made until it is closed; open, rename, delete, save as onto a name,
//      template replacement and export of another project take the lock for their time. A
//      project held by another program gives prjErrPrjInUse and its text.
//   9. Start-up recovery: Init finishes or undoes interrupted swaps in the template folder,
//      SetWorkspace in the workspace (RecoverFolderSwaps), and both remove lock files nobody
//      holds; opening a project removes the store's temporary names left inside it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"
#include "base/files/FileNameList.h"
#include "base/files/WorkingCopy.h"
#include "base/workspace/PrjWorkspaceBase.h"

class vuProgress_C;
struct kwnMapRec_S;

class PrjWorkspaceMgr_C final : public PrjWorkspaceBase_C {
public:
    // States of the image and attachment list entries.
    // Last number of a working name ("Tour", "Tour2" ... "Tour1001").
    static constexpr int lastWorkingNumber = 1001;
    // Last number of an attached file's name ("a.txt", "a1.txt" ... "a3000.txt").
    static constexpr int lastAttachNumber = 3000;

    PrjWorkspaceMgr_C();
    ~PrjWorkspaceMgr_C();  // closes the open project: edits not saved are lost
    PrjWorkspaceMgr_C(const PrjWorkspaceMgr_C&) = delete;
    PrjWorkspaceMgr_C& operator=(const PrjWorkspaceMgr_C&) = delete;

    // --- set-up ------------------------------------------------------------------------------
    // Stores the program folder, sets the system icon pool, makes the program folder (with
    // every folder on its way) and its "ActiveProject", "Template" and "icon" folders where
    // they are missing, and removes the working copies no running program holds.
    // prjErrCreateFolder with the last error's text when a folder could not be made (the start
    // goes on: what needs the folder fails and says so). SetWorkspace, the document, prompts and database factory:
    // PrjWorkspaceBase.h.
    PrjErr Init(std::u16string_view programFolder);
    vuWString_C GetWorkFolder() const { return working_.GetFolder(); }

    // --- projects and templates --------------------------------------------------------------
    // FindPrjFolderName, PrjExists and DeletePrj: PrjWorkspaceBase.h.
    // Exact comparison.
    bool TemplateExists(std::u16string_view name) const;

    // The Prj functions returning PrjDB_C* give the open project object (null from a session
    // that has none, such as a test's); err tells success (prjErrOk) from failure.
    // New empty project, then opened: prjErrPrjName, prjErrCreateFolder, prjErrOpenPrj. Closes the
    // open project after the name checks.
    PrjDB_C* CreatePrj(std::u16string_view name, PrjErr& err);
    // Copy of a template, then opened: prjErrPrjName, prjErrNoSuchTemplate, prjErrCreateFolder,
    // prjErrOpenPrj.
    PrjDB_C* CreatePrjFromTemplate(std::u16string_view templateName, std::u16string_view name, PrjErr& err,
                                   vuProgress_C* progress = nullptr);
    // Closes the open project, makes a working copy of the named one and opens it: prjErrOpenPrj,
    // or prjErrPrjInUse when another program has it open.
    PrjDB_C* OpenPrj(std::u16string_view name, PrjErr& err);
    // prjErrOk for equal names; prjErrPrjName for a refused or existing new name, prjErrNoSuchPrj
    // when old is no project, prjErrRenamePrj when the folder cannot be moved.
    PrjErr RenamePrj(std::u16string_view oldName, std::u16string_view newName);
    // Writes the open database's summary counters: prjErrOk (also with no project open) or
    // prjErrFlushDB.
    PrjErr FlushPrjDB();
    // Saves the open project when the document is modified (invariant 3): prjErrFlushDB,
    // prjErrCopyFile, prjErrDeleteFile.
    PrjErr SavePrj();
    // Copies the open project with its unsaved changes to a new project and opens that one:
    // prjErrNoProject, prjErrPrjName, prjErrFlushDB, prjErrCopyFile, prjErrCreateFolder,
    // prjErrOpenPrj. On failure the open project stays open and unchanged. A cancel through
    // progress fails with prjErrCopyFile and progress->IsCancelled() set.
    PrjDB_C* SaveAsPrj(std::u16string_view name, PrjErr& err, vuProgress_C* progress = nullptr);
    // prjErrOk, or prjErrDeleteFile when the working copy could not be deleted (it goes at the next
    // start).
    PrjErr ClosePrj() override;
    // Copies the open project to a template, replacing one of that name: prjErrNoProject,
    // prjErrPrjName, prjErrFlushDB, prjErrCopyFile, prjErrCreateFolder, prjErrDeleteTemplate.
    // The open project stays open and modified.
    PrjErr SavePrjAsTemplate(std::u16string_view name, vuProgress_C* progress = nullptr);
    // prjErrDeletePrj when no template has that name (exact) or it cannot be deleted.
    PrjErr DeleteTemplate(std::u16string_view name);

    // --- attached files ----------------------------------------------------------------------
    // Copies a file into the working copy under a name free among the attachments (compared
    // without case): "a.txt", "a1.txt", ... Empty (with the text) when no project is open, the
    // source is no file, no name is free or the copy failed.
    vuWString_C AddAttachFile(std::u16string_view sourcePath);
    // The file of an attachment not removed (name without case); empty when none.
    vuWString_C GetAttachFilePath(std::u16string_view name) const;
    // Marks the first attachment of the name that is not removed; false when none.
    bool RemoveAttachFile(std::u16string_view name);

    // --- map images ----------------------------------------------------------------------------
    // Last number of a map title ("Harbour", "Harbour1" ... "Harbour3000").
    static constexpr int lastMapNumber = 3000;
    // Inserts the picture at sourcePath as a new map of the open project: a JPEG copy under a
    // free title (prjMapTitleFromPath, then "%s%d" with 1 to 3000; a title is taken by a live
    // list entry, or by an ordinary map of that name or file), the entry {title} ".jpg" in state
    // 1, and the map record named {title} with the file {title}.jpg. Null with prjErrCreateMap
    // and nothing made when no project database is open, no title is free, the picture cannot be
    // decoded or written (its text also goes to the prompts' error box) or the record cannot be
    // created.
    kwnMapRec_S* AddMapImage(std::u16string_view sourcePath, PrjErr& err);
    // Marks the map's image file removed (deleted at the next save) and deletes the map
    // (kwnDeleteMap: its calibration points and sub-maps go, its POIs move to the global map when
    // it is calibrated and go otherwise). prjErrOk; prjErrDeleteMap when the database refuses the
    // deletion, and then the map and its picture stay as they were.
    PrjErr RemoveMapImage(kwnMapRec_S* map);
    // The file to show for a map's file name: in the working copy when added, else in the
    // project; empty when no live entry has that exact name or the file is missing.
    vuWString_C GetMapImagePath(std::u16string_view file) const;
    // The file names of the open project's maps whose picture is missing while the project holds
    // its tile folder {project}/imagegrid/{file}/ with an "index" (a handheld's project folder
    // copied over the desktop's one): in map order, each once. Names the store refuses as a file
    // name and formats that cannot be written here are left out.
    std::vector<vuWString_C> ListMapImagesToRebuild() const;
    // Rebuilds each named picture from its level-0 tiles into the project's image folder, as the
    // import does (prjRebuildImageFromTiles: a picture is written whole or not at all), and lists
    // it as a file of the project. rebuilt gets the names written. A picture needs every one of
    // its tiles (needEveryTile): one whose tiles are missing or unreadable is not written, and
    // the others are still rebuilt. prjErrOk; prjErrCreateMap with a text that names each
    // picture that could not be rebuilt and why; a write that fails stops at that picture, and
    // those before it stay.
    PrjErr RebuildMapImages(const std::vector<vuWString_C>& files, vuProgress_C* progress,
                            std::vector<vuWString_C>& rebuilt);

    // --- what the map images and the archives work with --------------------------------------
    // True when the workspace's project of that name (compared without case) is the open one,
    // in the workspace it was opened from.
    bool IsOpenPrj(std::u16string_view name) const { return isOpenPrjFolder(FindPrjFolderName(name)); }
    const vuWString_C& GetWorkingRoot() const { return workingRoot_; }
    // {workspace}{name}/ of the open project, in the workspace it was opened from; empty when
    // none.
    vuWString_C GetSourcePrjFolder() const { return prjFolder_; }
    const vuWString_C& GetWorkImageFolder() const { return workImageFolder_; }
    const vuWString_C& GetSourceImageFolder() const { return sourceImageFolder_; }
    const vuWString_C& GetWorkAttachFolder() const { return workAttachFolder_; }
    const vuWString_C& GetSourceAttachFolder() const { return sourceAttachFolder_; }
    // Map images: name = title, ext ".jpg" (or the rebuilt image's), state as above.
    FileNameList& GetImageList() { return images_; }
    // Attached files: name = full file name, ext its extension, state as above.
    FileNameList& GetAttachList() { return attachments_; }
    // Set by every change of the image list; cleared by a successful save.
    void SetImagesChanged() { imagesChanged_ = true; }
    bool AreImagesChanged() const { return imagesChanged_; }
    // Sets the document's modified mark, when there is a document.
    void MarkModified();
    // Copies the open project with its pending changes into a new project folder dest (made
    // here; it may exist empty): header, database, images, icons and attachments that are not
    // removed. prjErrOk, prjErrCreateFolder when dest cannot be made, prjErrCopyFile at the first
    // file that cannot be copied (also for a cancel through progress), prjErrNoProject when no
    // project is open.
    PrjErr CopyPrjTo(std::u16string_view dest, vuProgress_C* progress = nullptr);

    // Failures: the code outside, the text in GetLastErrorText() (PrjWorkspaceBase.h, rule 5).

private:
    struct opened_S;
    // Claims a working copy of the workspace project realName and opens it into out. lock,
    // when given and held, is the project's claim already taken by the caller; else it is
    // taken here (prjErrPrjInUse when another program holds it).
    PrjErr openWorkingCopy(const vuWString_C& realName, opened_S& out, ProjectLock_C* lock = nullptr);
    // Makes out the open project (folders, icon pool, lists).
    void adopt(opened_S&& out);
    // The open project's folder (ending with "/") and the image and attachment folders in it.
    void setSourcePrjFolder(const vuWString_C& folder);
    // Closes session and working copy of the open project; false when the folder stayed.
    bool closeOpened();
    bool isMapImageNameTaken(std::u16string_view title) const;

    // The open project's database, claim (invariant 8), name and folder: PrjWorkspaceBase.h.
    WorkingFolder_C working_;                  // the open project's working copy (locked)
    vuWString_C workingRoot_;         // {program}ActiveProject/
    vuWString_C workImageFolder_;     // {working}image/
    vuWString_C workAttachFolder_;    // {working}attachfile/
    vuWString_C sourceImageFolder_;   // {workspace}{name}/image/
    vuWString_C sourceAttachFolder_;  // {workspace}{name}/attachfile/
    FileNameList images_;             // see GetImageList
    FileNameList attachments_;        // see GetAttachList
    bool imagesChanged_ = false;
};
