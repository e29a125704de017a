/*
 * Manages the workspace: it lists projects and opens one together with its lock, database session,
 * icon pool and file lists. It also reads any project's maps through a short-lived session, finds
 * tile folders and attachments of the open project, and imports an archive as a new or replacing
 * project. OpenPrj and ClosePrj set and clear the shared session, lock and folder state, and the
 * tile and attachment lookups answer only while a project is open. Each public operation clears
 * lastError_ first, so the failure text read afterwards belongs to that operation.
 */
#include "app/handheld/workspace/PrjWorkspaceMgr.h"

#include <string>

#include "app/handheld/workspace/IconPictures.h"
#include "base/archive/ArchiveExtract.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"
#include "base/files/NextFreeName.h"
#include "base/files/FolderSwap.h"
#include "base/project/ProjectName.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceFolder.h"
#include "base/workspace/ProjectArchive.h"

namespace handheld {

namespace {

PrjErr importErrFor(ArchiveErr_E err) {
    // Only a write failure while unpacking maps to prjErrCreateFile. Every other archive error is
    // reported as prjErrOpenPrj.
    return err == ArchiveErr_E::Write ? prjErrCreateFile : prjErrOpenPrj;
}

}  // namespace

PrjWorkspaceMgr_C::PrjWorkspaceMgr_C() = default;

PrjWorkspaceMgr_C::~PrjWorkspaceMgr_C() { ClosePrj(); }

// --- set-up ----------------------------------------------------------------------------------

void PrjWorkspaceMgr_C::Init(std::u16string_view programFolder) {
    setProgramFolder(programFolder);
    ProjectIconPictures().SetProgramFolder(programFolder_);
}

// --- projects --------------------------------------------------------------------------------

int PrjWorkspaceMgr_C::ListPrjs(FileNameList& list) const { return prjListFolders(workspace_, list); }

// ClosePrj runs first even for the same project, so on every failure below no project is open.
PrjDB_C* PrjWorkspaceMgr_C::OpenPrj(std::u16string_view name, PrjErr& err) {
    ClosePrj();  // clears the failure text too
    err = prjErrOk;
    // The given name is turned into the project's folder name. An empty result means no project by
    // that name.
    const vuWString_C realName = FindPrjFolderName(name);
    if (realName.IsEmpty()) {
        err = fail(prjErrOpenPrj, noSuchPrjText(name));
        return nullptr;
    }
    const vuWString_C folder = JoinPath(workspace_, realName, true);
    ProjectLock_C lock;  // invariants 2 and 3
    // The lock is claimed before the database is opened, so a project another program holds is
    // never touched.
    if ((err = claimForOpen(realName, lock)) != prjErrOk) return nullptr;
    std::unique_ptr<PrjDBSession_V> session = makeSession();
    if (!session || !session->Open(folder)) {
        err = fail(prjErrOpenPrj, session ? session->GetLastError() : std::u16string(u"No database object."));
        return nullptr;
    }
    // Members are set only after the session opened, so a failure leaves the manager exactly as
    // ClosePrj left it.
    session_ = std::move(session);
    prjLock_ = std::move(lock);
    prjName_ = realName;
    prjFolder_ = folder;
    tileFolder_ = JoinPath(folder, prjTileFolderName, true);
    attachFolder_ = JoinPath(folder, prjAttachFolderName, true);
    ProjectIconMgr::GetInstance().OpenPrj(folder, SetFinalSlash(folder, false));
    ProjectIconPictures().OpenPrj();
    std::u16string ignored;  // listed empty then; nothing here writes into them
    CreateFolderIfMissing(SetFinalSlash(tileFolder_, false), ignored);
    CreateFolderIfMissing(SetFinalSlash(attachFolder_, false), ignored);
    // The tile subfolders and attachment files are listed once here. GetMapGridFolder and
    // GetAttachFilePath search these lists rather than the folders.
    ListSubFolders(tileFolder_, images_, false);
    ListFiles(attachFolder_, attachments_, true);
    return session_->GetPrjDB();
}

PrjErr PrjWorkspaceMgr_C::ClosePrj() {
    lastError_.clear();  // each operation starts without an old failure text
    closeSession();
    // The lock is released after the session closes, so no other program can take the project
    // while its database is still open here.
    prjLock_.Release();
    tileFolder_.Empty();
    attachFolder_.Empty();
    images_.Clear();
    attachments_.Clear();
    return prjErrOk;
}

// --- maps and files --------------------------------------------------------------------------

int PrjWorkspaceMgr_C::ListPrjMaps(std::u16string_view name, FileNameList& list) const {
    list.Clear();
    const vuWString_C realName = FindPrjFolderName(name);
    if (realName.IsEmpty()) return 0;
    const vuWString_C folder = JoinPath(workspace_, realName, true);
    // A folder without project files gives an empty list without opening a session.
    if (!prjHasProjectFiles(folder)) return 0;
    std::unique_ptr<PrjDBSession_V> session = makeSession();
    if (!session || !session->Open(folder)) return 0;
    kwnPrjDB_S* prjDB = session->GetPrjDBHandle();
    if (prjDB && prjDB->db) {
        kwnObjList_S maps;
        kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
        // Each map is added in query order. A map without a name is added with an empty name, so
        // the count still matches the query.
        list.Reset(maps.count);
        for (kwnObjNode_S* n = maps.head; n; n = n->next) {
            const auto* map = static_cast<const kwnMapRec_S*>(n->rec);
            list.Add(map->fName ? std::u16string_view(map->fName) : std::u16string_view(), u"");
        }
    }
    // The session is closed before returning, so the project's database stays open only for the
    // read.
    session->Close();
    return list.GetCount();
}

vuWString_C PrjWorkspaceMgr_C::GetMapGridFolder(const kwnMapRec_S* map) const {
    // Needs a map with a non-empty file name and an open project's tile folder.
    if (!map || !map->fFile || !*map->fFile || tileFolder_.IsEmpty()) return vuWString_C();
    const std::u16string_view file(map->fFile);
    for (int i = 0; i < images_.GetCount(); ++i) {
        const int state = images_.GetState(i);
        if (state != fileInSource && state != fileAdded) continue;
        // Name plus extension must equal fFile exactly. A listed entry whose folder is not found
        // on disk does not end the search.
        if (images_.GetName(i).Str() + images_.GetExt(i).Str() != file) continue;
        const vuWString_C found = FindFile(tileFolder_, file, true);
        if (!found.IsEmpty() && vuFolderExists(found)) return found;
    }
    return vuWString_C();
}

vuWString_C PrjWorkspaceMgr_C::GetAttachFilePath(std::u16string_view name) const {
    if (attachFolder_.IsEmpty()) return vuWString_C();
    for (int i = 0; i < attachments_.GetCount(); ++i) {
        const int state = attachments_.GetState(i);
        if ((state == fileInSource || state == fileAdded) && vuWcsEqual(attachments_.GetName(i), name, true))
            return JoinPath(attachFolder_, attachments_.GetName(i), false);  // the name on disk
    }
    return vuWString_C();
}

// --- import ----------------------------------------------------------------------------------

vuWString_C PrjWorkspaceMgr_C::ImportPrj(std::u16string_view archivePath, PrjErr& err, vuProgress_C* progress) {
    lastError_.clear();  // each operation starts without an old failure text
    err = prjErrOk;
    const std::u16string title(SplitFilePath(archivePath).title);
    // The archive path's title becomes the project name, so it must pass prjIsSafeName before
    // anything is made.
    if (!prjIsSafeName(title)) {
        err = fail(prjErrPrjName, vuFormat(u"The archive's title \"%s\" cannot be a project name.", title));
        return vuWString_C();
    }
    if (workspace_.IsEmpty()) {
        err = fail(prjErrCreateFolder, u"No workspace is set.");
        return vuWString_C();
    }
    // Invariant 4: the whole project first, beside the workspace's projects.
    FolderSwap_C swap;
    std::u16string why;
    if (!swap.Begin(workspace_, why)) {
        err = fail(prjErrCreateFolder, why);
        return vuWString_C();
    }
    std::u16string text;
    const ArchiveErr_E unpacked = ExtractArchive(archivePath, SetFinalSlash(swap.NewFolder(), false), true, progress, text);
    if (unpacked != ArchiveErr_E::None) {
        err = fail(importErrFor(unpacked), text);
        return vuWString_C();
    }

    // The replace question, once the new project is whole (invariant 5).
    ProjectLock_C lock;
    vuWString_C name;
    // Without prompts_ the replace counts as declined, and the import gets a numbered free name.
    if (PrjExists(title)) {
        const bool replace = prompts_ && prompts_->AskYesNo(vuFormat(u"Do you want to replace project %s?", title)) ==
                                              PrjPrompts_V::answerYes;
        if (replace) {
            if (progress) progress->SetStep(deleteOldProjectText);
            const vuWString_C realName = FindPrjFolderName(title);
            // When the project to replace is the open one, its lock is moved out before ClosePrj.
            // The close then cannot release it, and no other program can claim the folder between
            // the close and the replace.
            if (isOpenPrjFolder(realName)) {
                lock = std::move(prjLock_);  // the claim stays ours through the close
                ClosePrj();
            }
            // A held lock here is the closed project's own. Otherwise the folder is locked now,
            // and a refusal falls through, after the message, to a new free name.
            if (lock.IsHeld() || lockFolder(lock, workspace_, realName, prjErrDeletePrj) == prjErrOk) {
                name = realName;
            } else if (prompts_) {
                prompts_->ShowInfo(vuFormat(u"Can not delete project %s. Files locked by other applications", title));
            }
        }
    }
    if (name.IsEmpty()) {
        FileNameList taken;  // listed once: up to a thousand names are tried against it
        ListPrjs(taken);
        // Every tried name is checked against the single listing. The message below shows the last
        // name tried as the title followed by lastImportNumber.
        name = NextFreeName(title, firstImportNumber, lastImportNumber, [&taken](std::u16string_view n) {
            for (int i = 0; i < taken.GetCount(); ++i)
                if (vuWcsEqual(taken.GetName(i), n, true)) return true;
            return false;
        });
        if (name.IsEmpty()) {
            err = fail(prjErrCreateFolder,
                       vuFormat(u"Every project name from \"%s\" to \"%s%d\" is taken.", title, title, lastImportNumber));
            return vuWString_C();
        }
        // The new folder is locked before Commit. A project in use there is reported as
        // prjErrCreateFolder, not prjErrPrjInUse.
        if (const PrjErr locked = lockFolder(lock, workspace_, name, prjErrCreateFolder); locked != prjErrOk) {
            err = locked == prjErrPrjInUse ? prjErrCreateFolder : locked;
            return vuWString_C();
        }
    }
    // The swap flushes every extracted file and folder before the one step that puts the
    // project in place; a replaced project goes only after that.
    if (!swap.Commit(name, FolderSwap_C::replaceOrCreate, why)) {
        err = fail(prjErrCreateFolder, why);
        return vuWString_C();
    }
    // The returned name is the folder that now holds the import. An empty name with err set means
    // the import failed.
    return name;
}

}  // namespace handheld
