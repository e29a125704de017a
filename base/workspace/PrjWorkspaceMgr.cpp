#include "base/workspace/PrjWorkspaceMgr.h"

#include <algorithm>

#include <string>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/MapImage.h"
#include "base/workspace/PrjWorkspaceFolder.h"
#include "base/files/NextFreeName.h"
#include "base/project/ProjectName.h"
#include "base/files/StagedSave.h"
#include "base/files/FolderSwap.h"
#include "base/imaging/imgFormat.h"
#include "base/tiles/TilePyramid.h"
#include "base/workspace/ExportRecord.h"

struct PrjWorkspaceMgr_C::opened_S {
    std::unique_ptr<PrjDBSession_V> session;
    WorkingFolder_C working;
    ProjectLock_C lock;
    vuWString_C name;
};

namespace {

std::u16string entryFile(const FileNameList& list, int i, bool nameIsFull) {
    return nameIsFull ? list.GetName(i).Str() : list.GetName(i).Str() + list.GetExt(i).Str();
}

// Makes folder and its "image", "icon" and "attachfile" (each may exist already).
bool makePrjFolderTree(std::u16string_view folder, std::u16string& error) {
    const vuWString_C bare = SetFinalSlash(folder, false);
    if (!CreateFolderIfMissing(bare, error)) return false;
    for (const char16_t* sub : {prjImageFolderName, prjIconFolderName, prjAttachFolderName}) {
        if (!CreateFolderIfMissing(JoinPath(bare, sub, false), error)) return false;
    }
    return true;
}

bool isPlainFile(std::u16string_view path) { return GetFolderContent(path) == folderContentOther; }

// True when a list entry other than skip, not removed, names the same file.
bool liveEntryNames(const FileNameList& list, int skip, const std::u16string& file, bool nameIsFull) {
    for (int j = 0; j < list.GetCount(); ++j) {
        if (j != skip && list.GetState(j) != fileRemoved && entryFile(list, j, nameIsFull) == file) {
            return true;
        }
    }
    return false;
}

// Copies every added entry's file from work into the folder being built (invariant 3),
// replacing a linked file of the same name.
bool copyAdded(const FileNameList& list, bool nameIsFull, const vuWString_C& work, const vuWString_C& into,
               std::u16string& error) {
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetState(i) != fileAdded) continue;
        const std::u16string file = entryFile(list, i, nameIsFull);
        if (!CopyFiles(JoinPath(work, file, false), JoinPath(into, file, false), error)) return false;
    }
    return true;
}

// The saved database and header, and what belongs to that database alone: Save never carries
// them over from the old folder (a hot journal next to a new database would damage it).
bool isReplacedBySave(std::u16string_view name) {
    for (const char16_t* fixed : {prjHeaderFileName, prjDatabaseFileName})
        if (name == fixed) return true;
    for (const char16_t* suffix : {u"-journal", u"-wal", u"-shm"})
        if (name == std::u16string(prjDatabaseFileName) + suffix) return true;
    return false;
}

// Gives every file of from (sub-folders too) to the folder being built, as hard links where
// the file system allows; at the top level the files Save replaces are left out.
bool linkUnchanged(const vuWString_C& from, const vuWString_C& to, bool top, std::u16string& error) {
    if (!CreateFolderIfMissing(SetFinalSlash(to, false), error)) return false;
    CFileInfoArray items;
    items.AddDir(from, u"*", false, CFileInfoArray::pathAscending, true);
    for (int i = 0; i < items.GetSize(); ++i) {
        const vuWString_C name = items[i].GetFileNameOf();
        if (IsStoreTempName(name.Str()) || (top && isReplacedBySave(name.Str()))) continue;
        const vuWString_C src = JoinPath(from, name, false), dst = JoinPath(to, name, false);
        const bool ok = items[i].IsDirectory() && !(items[i].GetAttributes() & CFileInfo::attrLink)
                            ? linkUnchanged(SetFinalSlash(src, true), SetFinalSlash(dst, true), false, error)
                            : LinkOrCopyFile(src, dst, error);
        if (!ok) return false;
    }
    return true;
}

// The folder holding a project folder ("/w/Tour/" gives "/w/").
vuWString_C parentOf(const vuWString_C& folder) {
    return vuWString_C(SplitFilePath(SetFinalSlash(folder, false).Str()).dir);
}

// Deletes exactly the file of every removed entry from the folder being built (invariant 3).
bool deleteRemoved(const FileNameList& list, bool nameIsFull, const vuWString_C& source, std::u16string& error) {
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetState(i) != fileRemoved) continue;
        const std::u16string file = entryFile(list, i, nameIsFull);
        if (liveEntryNames(list, i, file, nameIsFull)) continue;  // an addition took its place
        const vuWString_C path = JoinPath(source, file, false);
        if (GetFolderContent(path) != folderContentNone && !DeleteFiles(path, error)) return false;
    }
    return true;
}

void listSource(std::u16string_view folder, FileNameList& list, bool fullNames) {
    ListFiles(folder, list, fullNames);
    for (int i = 0; i < list.GetCount(); ++i) list.SetState(i, fileInSource);
}

int countLive(const FileNameList& list) {
    int n = 0;
    for (int i = 0; i < list.GetCount(); ++i) n += list.GetState(i) != fileRemoved;
    return n;
}

}  // namespace

PrjWorkspaceMgr_C::PrjWorkspaceMgr_C() = default;

PrjWorkspaceMgr_C::~PrjWorkspaceMgr_C() { ClosePrj(); }

// --- set-up ----------------------------------------------------------------------------------

PrjErr PrjWorkspaceMgr_C::Init(std::u16string_view programFolder) {
    lastError_.clear();
    setProgramFolder(programFolder);
    workingRoot_ = JoinPath(programFolder_, u"ActiveProject", true);
    std::u16string why;
    bool made = true;
    for (const vuWString_C& folder : {workingRoot_, templateFolder_, JoinPath(programFolder_, prjIconFolderName, true)})
        made = CreateFolderPath(SetFinalSlash(folder, false), why) && made;
    RemoveStaleWorkingFolders(workingRoot_, prjRemoveStaleExportFiles);
    // Invariant 9.
    if (vuFolderExists(SetFinalSlash(templateFolder_, false))) {
        RecoverFolderSwaps(templateFolder_);
        ProjectLock_C::RemoveStaleLocks(templateFolder_);
    }
    return made ? prjErrOk : fail(prjErrCreateFolder, why);
}

// --- lookups ---------------------------------------------------------------------------------

bool PrjWorkspaceMgr_C::TemplateExists(std::u16string_view name) const {
    return !templateFolder_.IsEmpty() && !name.empty() && SubFolderExists(templateFolder_, name);
}

void PrjWorkspaceMgr_C::MarkModified() {
    if (document_) document_->SetModifiedFlag(true);
}

// --- open and close --------------------------------------------------------------------------

PrjErr PrjWorkspaceMgr_C::openWorkingCopy(const vuWString_C& realName, opened_S& out, ProjectLock_C* lock) {
    const vuWString_C source = JoinPath(workspace_, realName, true);
    // Invariant 8: the claim first, so a second program never gets a working copy; then a
    // crash's leftovers inside the project go (invariant 9), and a project without its database
    // is not opened (invariant 5: a new one would be made).
    if (lock && lock->IsHeld()) out.lock = std::move(*lock);
    if (const PrjErr err = claimForOpen(realName, out.lock); err != prjErrOk) return err;
    const vuWString_C header = JoinPath(source, prjHeaderFileName, false);
    const vuWString_C database = JoinPath(source, prjDatabaseFileName, false);
    if (!factory_) return fail(prjErrOpenPrj, u"No project database layer is set.");
    std::u16string why;
    if (!ClaimWorkingFolder(workingRoot_, realName, lastWorkingNumber, out.working, why)) {
        return fail(prjErrOpenPrj, why);
    }
    const vuWString_C& work = out.working.GetFolder();
    std::u16string ignored;  // a working copy left behind goes at the next start
    if (!makePrjFolderTree(work, why) || !CopyFiles(header, JoinPath(work, prjHeaderFileName, false), why) ||
        !CopyFiles(database, JoinPath(work, prjDatabaseFileName, false), why)) {
        out.working.Remove(ignored);
        return fail(prjErrOpenPrj, why);
    }
    out.session = factory_();
    if (!out.session || !out.session->Open(work)) {
        const std::u16string text = out.session ? out.session->GetLastError() : std::u16string(u"No database object.");
        out.session.reset();
        out.working.Remove(ignored);
        return fail(prjErrOpenPrj, text);
    }
    out.name = realName;
    return prjErrOk;
}

void PrjWorkspaceMgr_C::setSourcePrjFolder(const vuWString_C& folder) {
    prjFolder_ = folder;
    sourceImageFolder_ = JoinPath(prjFolder_, prjImageFolderName, true);
    sourceAttachFolder_ = JoinPath(prjFolder_, prjAttachFolderName, true);
}

void PrjWorkspaceMgr_C::adopt(opened_S&& opened) {
    session_ = std::move(opened.session);
    working_ = std::move(opened.working);
    prjLock_ = std::move(opened.lock);
    prjName_ = opened.name;
    const vuWString_C& work = working_.GetFolder();
    workImageFolder_ = JoinPath(work, prjImageFolderName, true);
    workAttachFolder_ = JoinPath(work, prjAttachFolderName, true);
    setSourcePrjFolder(JoinPath(workspace_, prjName_, true));
    ProjectIconMgr::GetInstance().OpenPrj(work, SetFinalSlash(prjFolder_, false));
    std::u16string ignored;  // listed empty now; the save makes them or says why it cannot
    for (const vuWString_C* f : {&sourceImageFolder_, &sourceAttachFolder_}) CreateFolderIfMissing(SetFinalSlash(*f, false), ignored);
    listSource(sourceImageFolder_, images_, false);
    listSource(sourceAttachFolder_, attachments_, true);
    imagesChanged_ = false;
}

PrjDB_C* PrjWorkspaceMgr_C::OpenPrj(std::u16string_view name, PrjErr& err) {
    lastError_.clear();  // each operation starts without an old failure text
    ClosePrj();
    const vuWString_C realName = FindPrjFolderName(name);
    if (realName.IsEmpty()) {
        err = fail(prjErrOpenPrj, noSuchPrjText(name));
        return nullptr;
    }
    opened_S opened;
    err = openWorkingCopy(realName, opened);
    if (err != prjErrOk) return nullptr;
    adopt(std::move(opened));
    return GetPrjDB();
}

bool PrjWorkspaceMgr_C::closeOpened() {
    closeSession();
    std::u16string why;
    bool removed = working_.Remove(why);
    if (!removed) {
        lastError_ = why;
        working_.Release();  // unheld now: the next start's clean-up removes it
    }
    workImageFolder_.Empty();
    workAttachFolder_.Empty();
    prjLock_.Release();
    return removed;
}

PrjErr PrjWorkspaceMgr_C::ClosePrj() {
    lastError_.clear();  // each operation starts without an old failure text
    if (!IsPrjOpen()) return prjErrOk;
    return closeOpened() ? prjErrOk : prjErrDeleteFile;
}

// --- new projects ------------------------------------------------------------------------------

PrjDB_C* PrjWorkspaceMgr_C::CreatePrj(std::u16string_view name, PrjErr& err) {
    lastError_.clear();  // each operation starts without an old failure text
    if (!prjIsSafeName(name) || PrjExists(name)) {
        err = fail(prjErrPrjName, vuFormat(u"The project name \"%s\" is refused or exists.", name));
        return nullptr;
    }
    ClosePrj();
    if (workspace_.IsEmpty()) {
        err = fail(prjErrCreateFolder, u"No workspace is set.");
        return nullptr;
    }
    ProjectLock_C lock;
    if ((err = lockFolder(lock, workspace_, name, prjErrCreateFolder)) != prjErrOk) return nullptr;
    FolderSwap_C swap;
    std::u16string why;
    if (!swap.Begin(workspace_, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    const vuWString_C& build = swap.NewFolder();
    if (!makePrjFolderTree(build, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    std::unique_ptr<PrjDBSession_V> maker = makeSession();
    if (!maker || !maker->CreateFiles(build)) {
        err = fail(prjErrOpenPrj, maker ? maker->GetLastError() : std::u16string(u"No project database layer is set."));
        return nullptr;
    }
    maker.reset();
    if (!swap.Commit(name, FolderSwap_C::createOnly, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    opened_S opened;
    if ((err = openWorkingCopy(vuWString_C(name), opened, &lock)) != prjErrOk) return nullptr;
    adopt(std::move(opened));
    return GetPrjDB();
}

PrjDB_C* PrjWorkspaceMgr_C::CreatePrjFromTemplate(std::u16string_view templateName, std::u16string_view name,
                                                  PrjErr& err, vuProgress_C* progress) {
    lastError_.clear();  // each operation starts without an old failure text
    vuProgressEnd_C end(progress);
    if (!prjIsSafeName(name) || PrjExists(name)) {
        err = fail(prjErrPrjName, vuFormat(u"The project name \"%s\" is refused or exists.", name));
        return nullptr;
    }
    if (!TemplateExists(templateName)) {
        err = fail(prjErrNoSuchTemplate, templateName);
        return nullptr;
    }
    if (progress) {
        progress->SetTotal(2);
        progress->SetStep(vuFormat(u"Copying template %s", templateName));
    }
    if (workspace_.IsEmpty()) {
        err = fail(prjErrCreateFolder, u"No workspace is set.");
        return nullptr;
    }
    ProjectLock_C lock;
    if ((err = lockFolder(lock, workspace_, name, prjErrCreateFolder)) != prjErrOk) return nullptr;
    FolderSwap_C swap;
    std::u16string why;
    if (!swap.Begin(workspace_, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    if (!CopyFolder(JoinPath(templateFolder_, templateName, false), SetFinalSlash(swap.NewFolder(), false), why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    if (!swap.Commit(name, FolderSwap_C::createOnly, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    if (progress) {
        progress->Advance();
        progress->SetStep(vuFormat(u"Opening project %s", name));
    }
    ClosePrj();
    opened_S opened;
    err = openWorkingCopy(vuWString_C(name), opened, &lock);
    if (err == prjErrOk) adopt(std::move(opened));
    if (progress) progress->Finish();
    return err == prjErrOk ? GetPrjDB() : nullptr;
}

// --- copies of the open project ----------------------------------------------------------------

PrjErr PrjWorkspaceMgr_C::CopyPrjTo(std::u16string_view dest, vuProgress_C* progress) {
    lastError_.clear();  // each operation starts without an old failure text
    vuProgressEnd_C end(progress);
    if (!IsPrjOpen()) return fail(prjErrNoProject, u"No project is open.");
    const vuWString_C to = SetFinalSlash(dest, true);
    std::u16string why;
    if (!makePrjFolderTree(to, why)) return fail(prjErrCreateFolder, why);
    ProjectIconMgr& icons = ProjectIconMgr::GetInstance();
    FileNameList liveIcons;
    if (progress) {
        progress->SetTotal(2 + countLive(images_) + icons.ListIcons(liveIcons) + countLive(attachments_));
        progress->SetStep(vuFormat(u"Copying project %s", prjName_));
    }
    const auto cancelled = [progress] { return progress && progress->IsCancelled(); };
    const vuWString_C& work = working_.GetFolder();
    for (const char16_t* file : {prjHeaderFileName, prjDatabaseFileName}) {
        if (cancelled() || !CopyFiles(JoinPath(work, file, false), JoinPath(to, file, false), why)) {
            return fail(prjErrCopyFile, cancelled() ? std::u16string(u"Cancelled.") : why);
        }
        if (progress) progress->Advance();
    }
    struct listCopy { const FileNameList& list; bool full; const vuWString_C& source; const vuWString_C& work; const char16_t* sub; };
    const listCopy lists[] = {{images_, false, sourceImageFolder_, workImageFolder_, prjImageFolderName},
                              {attachments_, true, sourceAttachFolder_, workAttachFolder_, prjAttachFolderName}};
    for (const listCopy& l : lists) {
        const vuWString_C into = JoinPath(to, l.sub, true);
        for (int i = 0; i < l.list.GetCount(); ++i) {
            const int state = l.list.GetState(i);
            if (state == fileRemoved) continue;
            const std::u16string file = entryFile(l.list, i, l.full);
            if (cancelled() || !CopyFiles(JoinPath(state == fileAdded ? l.work : l.source, file, false),
                                          JoinPath(into, file, false), why)) {
                return fail(prjErrCopyFile, cancelled() ? std::u16string(u"Cancelled.") : why);
            }
            if (progress) progress->Advance();
        }
    }
    if (cancelled()) return fail(prjErrCopyFile, u"Cancelled.");
    if (icons.CopyTo(JoinPath(to, prjIconFolderName, true), progress) != prjErrOk) {
        return fail(prjErrCopyFile, icons.GetLastErrorText());
    }
    if (progress) progress->Finish();
    return prjErrOk;
}

PrjDB_C* PrjWorkspaceMgr_C::SaveAsPrj(std::u16string_view name, PrjErr& err, vuProgress_C* progress) {
    lastError_.clear();  // each operation starts without an old failure text
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(100);
    if (!IsPrjOpen()) {
        err = fail(prjErrNoProject, u"No project is open.");
        return nullptr;
    }
    if (!prjIsSafeName(name) || PrjExists(name)) {
        err = fail(prjErrPrjName, vuFormat(u"The project name \"%s\" is refused or exists.", name));
        return nullptr;
    }
    if ((err = FlushPrjDB()) != prjErrOk) return nullptr;
    ProjectLock_C lock;
    if ((err = lockFolder(lock, workspace_, name, prjErrCreateFolder)) != prjErrOk) return nullptr;
    FolderSwap_C swap;
    std::u16string why;
    if (!swap.Begin(workspace_, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    {
        vuProgressShare_C share(progress, 90);
        if ((err = CopyPrjTo(swap.NewFolder(), share.Get())) != prjErrOk) return nullptr;
    }
    if (!swap.Commit(name, FolderSwap_C::createOnly, why)) {
        err = fail(prjErrCreateFolder, why);
        return nullptr;
    }
    // The copy opens beside the old project, which closes only once the new one is open.
    opened_S opened;
    if ((err = openWorkingCopy(vuWString_C(name), opened, &lock)) != prjErrOk) {
        // Our own copy, not yet anybody's project: deleted while the claim is still ours.
        std::u16string ignored;  // the open's failure is the one to report
        if (opened.lock.IsHeld()) DeleteFolder(JoinPath(workspace_, name, false), ignored);
        return nullptr;
    }
    closeOpened();  // a working copy that stays is removed by the next start
    adopt(std::move(opened));
    if (progress) progress->Finish();
    return GetPrjDB();
}

PrjErr PrjWorkspaceMgr_C::SavePrjAsTemplate(std::u16string_view name, vuProgress_C* progress) {
    lastError_.clear();  // each operation starts without an old failure text
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(100);
    if (!IsPrjOpen()) return fail(prjErrNoProject, u"No project is open.");
    if (!prjIsSafeName(name)) return fail(prjErrPrjName, vuFormat(u"The template name \"%s\" is refused.", name));
    if (const PrjErr err = FlushPrjDB(); err != prjErrOk) return err;
    std::u16string why;
    if (!CreateFolderIfMissing(SetFinalSlash(templateFolder_, false), why)) return fail(prjErrCreateFolder, why);
    const bool replacing = TemplateExists(name);
    ProjectLock_C lock;
    if (const PrjErr err = lockFolder(lock, templateFolder_, name, prjErrCreateFolder); err != prjErrOk) return err;
    FolderSwap_C swap;
    if (!swap.Begin(templateFolder_, why)) return fail(prjErrCreateFolder, why);
    {
        vuProgressShare_C share(progress, 90);
        if (const PrjErr err = CopyPrjTo(swap.NewFolder(), share.Get()); err != prjErrOk) return err;
    }
    // Invariant 4: the old template is deleted only once the new one stands in its place.
    if (!swap.Commit(name, FolderSwap_C::replaceOrCreate, why))
        return fail(replacing ? prjErrDeleteTemplate : prjErrCreateFolder, why);
    if (progress) progress->Finish();
    return prjErrOk;
}

PrjErr PrjWorkspaceMgr_C::DeleteTemplate(std::u16string_view name) {
    lastError_.clear();  // each operation starts without an old failure text
    if (!TemplateExists(name)) return fail(prjErrDeletePrj, vuFormat(u"There is no template \"%s\".", name));
    std::u16string why;
    if (!DeleteFolder(JoinPath(templateFolder_, name, false), why)) return fail(prjErrDeletePrj, why);
    return prjErrOk;
}

// --- rename ------------------------------------------------------------------------------------

PrjErr PrjWorkspaceMgr_C::RenamePrj(std::u16string_view oldName, std::u16string_view newName) {
    lastError_.clear();  // each operation starts without an old failure text
    if (oldName == newName) return prjErrOk;
    if (!prjIsSafeName(newName)) return fail(prjErrPrjName, vuFormat(u"The project name \"%s\" is refused.", newName));
    const vuWString_C realOld = FindPrjFolderName(oldName);
    if (realOld.IsEmpty()) return fail(prjErrNoSuchPrj, oldName);
    if (PrjExists(newName)) return fail(prjErrPrjName, vuFormat(u"The project \"%s\" exists.", newName));
    const bool isOpen = isOpenPrjFolder(realOld);
    // Invariant 8: both names are ours while the folder moves.
    ProjectLock_C oldLock, newLock;
    if (!isOpen) {
        if (const PrjErr err = lockFolder(oldLock, workspace_, realOld, prjErrRenamePrj); err != prjErrOk) return err;
    }
    if (const PrjErr err = lockFolder(newLock, workspace_, newName, prjErrRenamePrj); err != prjErrOk) return err;
    std::u16string why;
    if (!MoveFolderDurably(JoinPath(workspace_, realOld, false), JoinPath(workspace_, newName, false), why)) {
        return fail(prjErrRenamePrj, why);
    }
    // Invariant 6: the open project follows only once its folder has moved.
    if (isOpen) {
        prjLock_ = std::move(newLock);  // releases the old name's claim
        prjName_ = newName;
        setSourcePrjFolder(JoinPath(workspace_, newName, true));
        ProjectIconMgr::GetInstance().RenamePrj(SetFinalSlash(prjFolder_, false));
    }
    return prjErrOk;
}

// --- save --------------------------------------------------------------------------------------

PrjErr PrjWorkspaceMgr_C::FlushPrjDB() {
    lastError_.clear();  // each operation starts without an old failure text
    if (!session_ || session_->FlushCounters()) return prjErrOk;
    return fail(prjErrFlushDB, session_->GetLastError());
}

PrjErr PrjWorkspaceMgr_C::SavePrj() {
    lastError_.clear();  // each operation starts without an old failure text
    if (!IsPrjOpen() || !document_ || !document_->IsModified()) return prjErrOk;
    if (const PrjErr err = FlushPrjDB(); err != prjErrOk) return err;
    ProjectIconMgr& icons = ProjectIconMgr::GetInstance();
    const vuWString_C& work = working_.GetFolder();
    // Invariant 3: the saved project is built whole beside the old one ...
    FolderSwap_C swap;
    std::u16string why;
    if (!swap.Begin(parentOf(prjFolder_), why)) return fail(prjErrCopyFile, why);
    const vuWString_C& next = swap.NewFolder();
    const vuWString_C nextImages = JoinPath(next, prjImageFolderName, true);
    const vuWString_C nextAttachments = JoinPath(next, prjAttachFolderName, true);
    if (!linkUnchanged(prjFolder_, next, true, why) || !makePrjFolderTree(next, why) ||
        !copyAdded(images_, false, workImageFolder_, nextImages, why) ||
        !copyAdded(attachments_, true, workAttachFolder_, nextAttachments, why)) {
        return fail(prjErrCopyFile, why);
    }
    if (const PrjErr err = icons.CommitInto(JoinPath(next, prjIconFolderName, true)); err != prjErrOk)
        return fail(err, icons.GetLastErrorText());
    for (const char16_t* file : {prjDatabaseFileName, prjHeaderFileName}) {
        if (!CopyFileNew(JoinPath(work, file, false), JoinPath(next, file, false), why))
            return fail(prjErrCopyFile, why);
    }
    if (!deleteRemoved(images_, false, nextImages, why) || !deleteRemoved(attachments_, true, nextAttachments, why))
        return fail(prjErrDeleteFile, why);
    // ... and put in its place in one step.
    if (!swap.Commit(prjName_, FolderSwap_C::replaceOrCreate, why)) return fail(prjErrCopyFile, why);
    icons.MarkCommitted();
    listSource(sourceImageFolder_, images_, false);
    listSource(sourceAttachFolder_, attachments_, true);
    imagesChanged_ = false;
    document_->SetModifiedFlag(false);
    return prjErrOk;
}

// --- attached files ----------------------------------------------------------------------------

vuWString_C PrjWorkspaceMgr_C::AddAttachFile(std::u16string_view sourcePath) {
    lastError_.clear();  // each operation starts without an old failure text
    if (!IsPrjOpen()) {
        fail(prjErrNoProject, u"No project is open.");
        return vuWString_C();
    }
    const vuWString_C path = SetFinalSlash(sourcePath, false);
    // A file picked through a link is attached as the file it names (CopyPickedFile).
    if (path.IsEmpty() || !vuRegularFileExistsFollowingLinks(path)) {
        fail(prjErrCopyFile, vuFormat(u"Cannot attach \"%s\": it is not a file.", sourcePath));
        return vuWString_C();
    }
    const FilePathParts_S parts = SplitFilePath(path);
    const std::u16string title(parts.title), ext(parts.ext);
    const auto taken = [this](std::u16string_view candidate) {
        for (int i = 0; i < attachments_.GetCount(); ++i) {
            if (attachments_.GetState(i) != fileRemoved && vuWcsEqual(attachments_.GetName(i), candidate, true)) return true;
        }
        return false;
    };
    const std::u16string name = NextFreeName(title, 1, lastAttachNumber, taken, ext);
    if (name.empty()) {
        fail(prjErrCopyFile, vuFormat(u"Cannot attach \"%s\": the names \"%s%s\" to \"%s%d%s\" are all taken.", sourcePath,
                                      title, ext, title, lastAttachNumber, ext));
        return vuWString_C();
    }
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(workAttachFolder_, false), why);  // the copy says what failed
    if (!CopyPickedFile(path, JoinPath(workAttachFolder_, name, false), why)) {
        fail(prjErrCopyFile, why);
        return vuWString_C();
    }
    int at = -1;
    for (int i = 0; i < attachments_.GetCount() && at < 0; ++i) {
        if (attachments_.GetName(i) == std::u16string_view(name)) at = i;
    }
    if (at >= 0) {
        attachments_.Set(at, name, ext);
    } else {
        at = attachments_.Add(name, ext);
    }
    attachments_.SetState(at, fileAdded);
    return vuWString_C(name);
}

vuWString_C PrjWorkspaceMgr_C::GetAttachFilePath(std::u16string_view name) const {
    if (!IsPrjOpen()) return vuWString_C();
    for (int i = 0; i < attachments_.GetCount(); ++i) {
        const int state = attachments_.GetState(i);
        if (state == fileRemoved || !vuWcsEqual(attachments_.GetName(i), name, true)) continue;
        return JoinPath(state == fileAdded ? workAttachFolder_ : sourceAttachFolder_, attachments_.GetName(i), false);
    }
    return vuWString_C();
}

bool PrjWorkspaceMgr_C::RemoveAttachFile(std::u16string_view name) {
    lastError_.clear();  // each operation starts without an old failure text
    for (int i = 0; i < attachments_.GetCount(); ++i) {
        if (attachments_.GetState(i) != fileRemoved && vuWcsEqual(attachments_.GetName(i), name, true)) {
            attachments_.SetState(i, fileRemoved);
            return true;
        }
    }
    return false;
}

// --- map images --------------------------------------------------------------------------------

bool PrjWorkspaceMgr_C::isMapImageNameTaken(std::u16string_view title) const {
    for (int i = 0; i < images_.GetCount(); ++i) {
        if (images_.GetState(i) != fileRemoved && images_.GetName(i) == title) return true;
    }
    kwnPrjDB_S* prjDB = GetPrjDBHandle();
    if (!kwnIsOpen(prjDB)) return false;
    // A map whose file went missing still owns its file name: a new map must not take it over.
    const std::u16string file = std::u16string(title) + u".jpg";
    kwnObjList_S maps;
    kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
    for (const kwnMapRec_S* map : kwnListRecs<kwnMapRec_S>(maps)) {
        if ((map->fName && title == map->fName) || (map->fFile && file == map->fFile)) return true;
    }
    return false;
}

kwnMapRec_S* PrjWorkspaceMgr_C::AddMapImage(std::u16string_view sourcePath, PrjErr& err) {
    lastError_.clear();  // each operation starts without an old failure text
    err = prjErrOk;
    kwnPrjDB_S* prjDB = GetPrjDBHandle();
    if (!IsPrjOpen() || !kwnIsOpen(prjDB)) {
        err = fail(prjErrCreateMap, u"No project database is open.");
        return nullptr;
    }
    // Everything is checked before anything is made: a failure leaves no file, entry or record.
    const std::u16string title = prjMapTitleFromPath(sourcePath);
    const std::u16string candidate =
        NextFreeName(title, 1, lastMapNumber, [this](std::u16string_view c) { return isMapImageNameTaken(c); });
    if (candidate.empty()) {
        err = fail(prjErrCreateMap, vuFormat(u"The map titles \"%s\" to \"%s%d\" are all taken.", title, title,
                                             lastMapNumber));
        return nullptr;
    }
    const std::u16string file = candidate + u".jpg";
    if (!prjIsSafeName(file)) {
        err = fail(prjErrCreateMap, vuFormat(u"The map file name \"%s\" is refused.", file));
        return nullptr;
    }
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(workImageFolder_, false), why);  // storing the image says what failed
    const vuWString_C stored = JoinPath(workImageFolder_, file, false);
    if (!prjStoreMapImage(sourcePath, stored, why)) {
        err = fail(prjErrCreateMap, why);  // the caller shows it: the store never shows a box

        return nullptr;
    }
    kwnMapRec_S* map = kwnNewMap(prjDB->db.get(), candidate.c_str(), file.c_str());
    if (!map) {
        err = fail(prjErrCreateMap, vuFormat(u"The map \"%s\" could not be written to the database: %s", candidate,
                                             prjDB->db->lastError));
        DeleteFiles(stored, why);  // the database's failure is the one reported
        return nullptr;
    }
    // A removed entry of the same file takes the new picture; one of another file keeps its
    // removal, so that file is still deleted at the save.
    int at = -1;
    for (int i = 0; i < images_.GetCount() && at < 0; ++i) {
        if (images_.GetName(i) == std::u16string_view(candidate) && images_.GetExt(i) == std::u16string_view(u".jpg")) at = i;
    }
    if (at < 0) at = images_.Add(candidate, u".jpg");
    images_.SetState(at, fileAdded);
    imagesChanged_ = true;
    return map;
}

PrjErr PrjWorkspaceMgr_C::RemoveMapImage(kwnMapRec_S* map) {
    lastError_.clear();  // each operation starts without an old failure text
    if (!map || !IsPrjOpen()) return prjErrOk;
    const std::u16string file = map->fFile ? map->fFile : u"";
    const std::u16string name = map->fName ? map->fName : u"";
    // The record goes first: a map the database keeps must keep its picture at the save.
    if (!kwnDeleteMap(map, false)) {
        kwnPrjDB_S* prjDB = GetPrjDBHandle();
        return fail(prjErrDeleteMap, vuFormat(u"The map \"%s\" could not be deleted from the database: %s", name,
                                              prjDB && prjDB->db ? prjDB->db->lastError : std::u16string()));
    }
    if (!file.empty()) {
        for (int i = 0; i < images_.GetCount(); ++i) {
            if (entryFile(images_, i, false) == file) images_.SetState(i, fileRemoved);
        }
    }
    imagesChanged_ = true;
    return prjErrOk;
}

vuWString_C PrjWorkspaceMgr_C::GetMapImagePath(std::u16string_view file) const {
    if (!IsPrjOpen()) return vuWString_C();
    for (int i = 0; i < images_.GetCount(); ++i) {
        const int state = images_.GetState(i);
        if (state == fileRemoved || entryFile(images_, i, false) != file) continue;
        // Found through the folder's listing: the name never becomes a path of its own.
        const vuWString_C path = FindFile(state == fileAdded ? workImageFolder_ : sourceImageFolder_, file, true);
        return isPlainFile(path) ? path : vuWString_C();
    }
    return vuWString_C();
}

std::vector<vuWString_C> PrjWorkspaceMgr_C::ListMapImagesToRebuild() const {
    std::vector<vuWString_C> files;
    kwnPrjDB_S* prjDB = GetPrjDBHandle();
    if (!IsPrjOpen() || !kwnIsOpen(prjDB)) return files;
    const vuWString_C grid = JoinPath(prjFolder_, prjTileFolderName, true);
    if (!vuPath_C(SetFinalSlash(grid, false)).IsFolder()) return files;
    kwnObjList_S maps;
    kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
    for (const kwnMapRec_S* map : kwnListRecs<kwnMapRec_S>(maps)) {
        // The file name comes from the database: it becomes a path only once the name check
        // has passed it.
        const std::u16string file = map->fFile ? map->fFile : u"";
        if (file.empty() || !prjIsSafeName(file) || !GetMapImagePath(file).IsEmpty()) continue;
        if (!imgCanEncode(imgFormatOfFileName(file))) continue;
        if (!isPlainFile(JoinPath(JoinPath(grid, file, true), u"index", false))) continue;
        if (std::find(files.begin(), files.end(), vuWString_C(file)) == files.end()) files.emplace_back(file);
    }
    return files;
}

PrjErr PrjWorkspaceMgr_C::RebuildMapImages(const std::vector<vuWString_C>& files, vuProgress_C* progress,
                                           std::vector<vuWString_C>& rebuilt) {
    lastError_.clear();  // each operation starts without an old failure text
    vuProgressEnd_C end(progress);
    if (!IsPrjOpen()) return fail(prjErrNoProject, u"No project is open.");
    std::u16string why;
    if (!CreateFolderIfMissing(SetFinalSlash(sourceImageFolder_, false), why)) return fail(prjErrCreateMap, why);
    if (progress) {
        progress->SetStep(u"Rebuilding map images");
        progress->SetTotal(int64_t(files.size()) * 1000);
    }
    const vuWString_C grid = JoinPath(prjFolder_, prjTileFolderName, true);
    std::u16string notRebuilt;  // one line a picture that its tiles cannot give
    for (const vuWString_C& file : files) {
        vuProgressShare_C item(progress, 1000);
        if (!prjIsSafeName(file.Str())) continue;
        const FilePathParts_S parts = SplitFilePath(file.Str());
        const imgFormat_E format = imgFormatOfFileName(file.Str());
        prjTileOptions_S options;
        options.progress = item.Get();
        options.needEveryTile = true;  // a picture with made-up parts would be saved as the map
        int width = 0, height = 0;
        why.clear();
        const prjTileResult_E r = prjRebuildImageFromTiles(JoinPath(grid, file, false),
                                                           JoinPath(sourceImageFolder_, file, false), format,
                                                           options, width, height, why);
        if (r == prjTileResult_E::Skipped) {
            // The map stays without a picture and says so when it is shown.
            notRebuilt += vuFormat(u"\n%s: %s", file, why);
            continue;
        }
        if (r != prjTileResult_E::Done) return fail(prjErrCreateMap, why);
        const int at = images_.Add(vuWString_C(parts.title), vuWString_C(parts.ext));
        images_.SetState(at, fileInSource);
        rebuilt.push_back(file);
    }
    if (!notRebuilt.empty())
        return fail(prjErrCreateMap, u"These map pictures could not be rebuilt from the project's map tiles:" + notRebuilt);
    if (progress) progress->Finish();
    return prjErrOk;
}
