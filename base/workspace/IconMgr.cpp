/*
 * Manages folders of icon files for two kinds of pool. The system pool acts on its folder at once.
 * The project pool keeps a change list of names, extensions and states: new pictures are copied
 * into the working copy, and the project's icon folder is touched only when a commit runs
 * additions and then removals. Each pool is a singleton held in a function-local unique_ptr and
 * needs its folder set through SetFolder or OpenPrj before use.
 */
#include "base/workspace/IconMgr.h"

#include <memory>
#include <string>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/files/FolderUtil.h"
#include "base/project/ProjectName.h"
#include "base/files/StagedSave.h"

namespace {


std::u16string fileName(const vuWString_C& name, const vuWString_C& ext) { return name.Str() + ext.Str(); }

}  // namespace

// --- any pool ------------------------------------------------------------------------------

PrjErr IconMgr::fail(PrjErr code, std::u16string_view why) {
    // Stores the text and passes the code through, so a caller can return fail(...) in one step.
    lastError_ = why;
    return code;
}

bool IconMgr::HasIcon(IconMgr& pool, std::u16string_view filePath) {
    // Only the title of filePath counts: for /x/pin.png, any pin.* in the pool is a match.
    return FileTitleExists(pool.GetFolder(), SplitFilePath(filePath).title);
}

vuWString_C IconMgr::ImportIconFile(IconMgr& pool, std::u16string_view filePath) {
    const FilePathParts_S parts = SplitFilePath(filePath);
    const std::u16string name = std::u16string(parts.title) + std::u16string(parts.ext);
    const vuWString_C target = JoinPath(pool.GetFolder(), name, false);
    pool.lastError_.clear();
    // The copy replaces a file of that name in one step; a folder in the way is a failure.
    if (name.empty()) {
        // A path whose title and extension are both empty is refused before any folder is created.
        pool.fail(prjErrCopyFile, vuFormat(u"Cannot import the icon \"%s\": the path names no file.", filePath));
        return vuWString_C();
    }
    if (GetFolderContent(target) == folderContentFolder) {
        pool.fail(prjErrCopyFile, vuFormat(u"Cannot import the icon \"%s\": \"%s\" is a folder.", filePath, target));
        return vuWString_C();
    }
    std::u16string why;
    // The result is not checked here; if the folder is still missing, the copy fails and its text
    // is the one recorded.
    CreateFolderIfMissing(SetFinalSlash(pool.GetFolder(), false), why);  // the copy says what failed
    // The file the user picked, through any link to it: a link copied as a link would dangle
    // or point out of the pool.
    if (!CopyPickedFile(filePath, target, why)) {
        pool.fail(prjErrCopyFile, why);
        return vuWString_C();
    }
    std::u16string ignored;  // the copy is whole; a failed folder flush only delays its name
    SyncFolder(SetFinalSlash(pool.GetFolder(), false), ignored);
    // The icon's name is the title alone; the extension stays only in the file name.
    return vuWString_C(parts.title);
}

PrjErr IconMgr::RenameIconFile(IconMgr& pool, std::u16string_view oldName, std::u16string_view newName) {
    pool.lastError_.clear();
    // The check is on titles, so a new name already used by a file with any extension is refused
    // with code 9.
    if (!prjIsSafeName(newName) || FileTitleExists(pool.GetFolder(), newName))
        return pool.fail(prjErrIconName, vuFormat(u"The icon name \"%s\" is refused or taken.", newName));
    const vuWString_C oldPath = FindFile(pool.GetFolder(), oldName, false);
    if (oldPath.IsEmpty())
        return pool.fail(prjErrCreateFile, vuFormat(u"There is no icon \"%s\" in \"%s\".", oldName, pool.GetFolder()));
    // The new path keeps the old extension: renaming pin.png to flag gives flag.png.
    const vuWString_C newPath = ReplaceFileTitle(oldPath, newName);
    // The full new path is checked again, which also catches a folder of that name.
    if (GetFolderContent(newPath) != folderContentNone) return pool.fail(prjErrIconName, vuFormat(u"\"%s\" exists.", newPath));
    std::u16string why;
    return MoveFolderDurably(oldPath, newPath, why) ? prjErrOk : pool.fail(prjErrCreateFile, why);
}

// --- system pool ---------------------------------------------------------------------------

namespace {

std::unique_ptr<SystemPoolIconMgr>& systemPoolInstance() {
    static std::unique_ptr<SystemPoolIconMgr> pool;
    return pool;
}

std::unique_ptr<ProjectIconMgr>& projectPoolInstance() {
    static std::unique_ptr<ProjectIconMgr> pool;
    return pool;
}

}  // namespace

SystemPoolIconMgr& SystemPoolIconMgr::GetInstance() {
    std::unique_ptr<SystemPoolIconMgr>& pool = systemPoolInstance();
    if (!pool) pool.reset(new SystemPoolIconMgr());  // the constructor is private
    return *pool;
}

void SystemPoolIconMgr::ResetInstance() { systemPoolInstance().reset(); }

void SystemPoolIconMgr::SetFolder(std::u16string_view programFolder) {
    folder_ = JoinPath(programFolder, u"icon", true);
}

PrjErr SystemPoolIconMgr::DeleteIcon(std::u16string_view name) {
    lastError_.clear();
    const vuWString_C path = FindFile(folder_, name, false);
    if (path.IsEmpty()) return fail(prjErrDeleteFile, vuFormat(u"There is no icon \"%s\" in \"%s\".", name, folder_));
    std::u16string why;
    return DeleteFiles(path, why) ? prjErrOk : fail(prjErrDeleteFile, why);
}

int SystemPoolIconMgr::ListIcons(FileNameList& list) { return ListFiles(folder_, list, false); }

vuWString_C SystemPoolIconMgr::GetIconPath(std::u16string_view name) {
    // Before SetFolder the folder is empty and no lookup is made, so every name counts as missing.
    if (folder_.IsEmpty()) return vuWString_C();
    return FindFile(folder_, name, false);
}

// --- project pool --------------------------------------------------------------------------

ProjectIconMgr& ProjectIconMgr::GetInstance() {
    std::unique_ptr<ProjectIconMgr>& pool = projectPoolInstance();
    if (!pool) pool.reset(new ProjectIconMgr());  // the constructor is private
    return *pool;
}

void ProjectIconMgr::ResetInstance() { projectPoolInstance().reset(); }

void ProjectIconMgr::OpenPrj(std::u16string_view workingFolder, std::u16string_view sourcePrjFolder) {
    folder_ = JoinPath(workingFolder, u"icon", true);
    sourcePrjFolder_ = sourcePrjFolder;
    sourceIconFolder_ = JoinPath(sourcePrjFolder, u"icon", true);
    // Every icon found in the project's icon folder starts in state 0; the working copy's own icon
    // folder is not read.
    ListFiles(sourceIconFolder_, changes_, false);
    for (int i = 0; i < changes_.GetCount(); ++i) changes_.SetState(i, fileInSource);
    dirty_ = false;
}

void ProjectIconMgr::RenamePrj(std::u16string_view newSourcePrjFolder) {
    sourcePrjFolder_ = newSourcePrjFolder;
    // folder_ is left unchanged, so state 1 entries still resolve to their pictures in the working
    // copy.
    sourceIconFolder_ = JoinPath(newSourcePrjFolder, u"icon", true);
}

int ProjectIconMgr::findLive(std::u16string_view name) const {
    for (int i = 0; i < changes_.GetCount(); ++i) {
        // Entries in state 2 are skipped, so a removed name counts as free.
        if (changes_.GetState(i) != fileRemoved && changes_.GetName(i) == name) return i;
    }
    return -1;
}

void ProjectIconMgr::recordAdded(std::u16string_view name, std::u16string_view ext) {
    int at = -1;
    for (int i = 0; i < changes_.GetCount() && at < 0; ++i) {
        // Unlike findLive, this also matches removed rows, so re-adding a name reuses its row. For
        // example, pin.png removed and then pin.gif added leaves one row pin/.gif in state 1, and
        // the commit later deletes pin.png as the replaced picture.
        if (changes_.GetName(i) == name) at = i;
    }
    if (at >= 0) {
        changes_.Set(at, name, ext);
    } else {
        at = changes_.Add(name, ext);
    }
    changes_.SetState(at, fileAdded);
    dirty_ = true;
}

PrjErr ProjectIconMgr::DeleteIcon(std::u16string_view name) {
    lastError_.clear();
    for (int i = 0; i < changes_.GetCount(); ++i) {
        // Every row of the name is marked, added ones included; no file is touched until a commit.
        if (changes_.GetName(i) == name) {
            changes_.SetState(i, fileRemoved);
            dirty_ = true;
        }
    }
    return prjErrOk;
}

int ProjectIconMgr::ListIcons(FileNameList& list) {
    list.Clear();
    for (int i = 0; i < changes_.GetCount(); ++i) {
        const int state = changes_.GetState(i);
        if (state == fileRemoved) continue;
        // The state is copied along, so callers can tell source icons from added ones.
        list.SetState(list.Add(changes_.GetName(i), changes_.GetExt(i)), state);
    }
    return list.GetCount();
}

vuWString_C ProjectIconMgr::GetIconPath(std::u16string_view name) {
    const int i = findLive(name);
    if (i < 0) return vuWString_C();
    // The entry's own file: a name given up and taken again can leave an older picture of the
    // same title in the working copy. The path is built from the entry, never from the name.
    const vuWString_C path = JoinPath(changes_.GetState(i) == fileInSource ? sourceIconFolder_ : folder_,
                                      fileName(changes_.GetName(i), changes_.GetExt(i)), false);
    // The path is returned only when GetFolderContent reports folderContentOther there; a missing
    // path or a folder yields empty.
    return GetFolderContent(path) == folderContentOther ? path : vuWString_C();
}

vuWString_C ProjectIconMgr::AddIconFromPool(std::u16string_view systemName) {
    lastError_.clear();
    // Relies on the system pool's folder being set; otherwise the lookup returns empty and this
    // fails.
    const vuWString_C source = SystemPoolIconMgr::GetInstance().GetIconPath(systemName);
    if (source.IsEmpty()) {
        fail(prjErrCopyFile, vuFormat(u"The icon pool has no icon \"%s\".", systemName));
        return vuWString_C();
    }
    std::u16string name(systemName);
    // The suffix is always appended to systemName itself: with pin and pin1 taken, the result is
    // pin2, never pin12.
    for (int n = 1; findLive(name) >= 0; ++n) name = vuFormat(u"%s%d", systemName, n);
    const std::u16string ext(SplitFilePath(source).ext);
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(folder_, false), why);  // the copy says what failed
    // The pool lies outside the project: a link there is copied as the picture it names.
    if (!CopyPickedFile(source, JoinPath(folder_, name + ext, false), why)) {
        fail(prjErrCopyFile, why);
        return vuWString_C();
    }
    // Recorded only after the copy worked, so a failed copy leaves the change list and the dirty
    // flag unchanged.
    recordAdded(name, ext);
    return vuWString_C(name);
}

bool ProjectIconMgr::CopyIconToPool(IconMgr& pool, std::u16string_view name) {
    lastError_.clear();
    const vuWString_C path = GetIconPath(name);
    if (path.IsEmpty()) {
        fail(prjErrCopyFile, vuFormat(u"The project has no icon \"%s\".", name));
        return false;
    }
    if (ImportIconFile(pool, path).IsEmpty()) {
        // The text comes from the other pool and is copied so that this pool reports it too.
        fail(prjErrCopyFile, std::u16string(pool.GetLastErrorText()));
        return false;
    }
    return true;
}

PrjErr ProjectIconMgr::RenameIcon(std::u16string_view oldName, std::u16string_view newName) {
    lastError_.clear();
    if (!prjIsSafeName(newName)) return fail(prjErrIconName, vuFormat(u"The icon name \"%s\" is refused.", newName));
    // findLive also sees state 0 rows, so a name held by an icon already in the project folder is
    // taken.
    if (findLive(newName) >= 0)
        return fail(prjErrIconExists, vuFormat(u"The project has an icon \"%s\" already.", newName));
    const vuWString_C oldPath = GetIconPath(oldName);
    if (oldPath.IsEmpty()) return fail(prjErrCreateFile, vuFormat(u"The icon \"%s\" has no file.", oldName));
    // The picture is copied before anything is marked, so a failure changes nothing.
    const std::u16string ext(SplitFilePath(oldPath).ext);
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(folder_, false), why);  // the copy says what failed
    // The copy reads the entry's file wherever GetIconPath found it and always writes into the
    // working copy, because the new entry will be in state 1.
    if (!CopyFiles(oldPath, JoinPath(folder_, std::u16string(newName) + ext, false), why))
        return fail(prjErrCopyFile, why);
    // The old name's rows become state 2, and its file stays until the commit's removal step; if
    // newName matches a removed row, recordAdded reuses that row.
    DeleteIcon(oldName);
    recordAdded(newName, ext);
    return prjErrOk;
}

PrjErr ProjectIconMgr::Commit() {
    lastError_.clear();
    const PrjErr err = CommitAdditions();
    // Removals run only after every addition succeeded; a failed addition leaves dirty_ set, so a
    // later save repeats the whole commit.
    return err != prjErrOk ? err : CommitRemovals();
}

PrjErr ProjectIconMgr::CommitAdditions() {
    lastError_.clear();
    // dirty_ is not cleared here, so the removal half still runs afterwards.
    return commitAdditionsInto(sourceIconFolder_);
}

PrjErr ProjectIconMgr::CommitRemovals() {
    lastError_.clear();
    const PrjErr err = commitRemovalsInto(sourceIconFolder_);
    if (err == prjErrOk) dirty_ = false;
    return err;
}

PrjErr ProjectIconMgr::CommitInto(std::u16string_view iconFolder) {
    lastError_.clear();
    const vuWString_C folder = SetFinalSlash(iconFolder, true);
    const PrjErr err = commitAdditionsInto(folder);
    return err != prjErrOk ? err : commitRemovalsInto(folder);
}

PrjErr ProjectIconMgr::commitAdditionsInto(const vuWString_C& into) {
    // A clean pool writes nothing, so a save with no icon changes leaves the folder untouched.
    if (!dirty_) return prjErrOk;
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(into, false), why);  // the copies say what failed
    // 1. Additions first: the project folder gains files before it loses any.
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != fileAdded) continue;
        const std::u16string name = fileName(changes_.GetName(i), changes_.GetExt(i));
        // Every state 1 row is copied, including rows already copied by an earlier failed commit,
        // so a retry repeats them all.
        if (!ReplaceFileDurably(JoinPath(folder_, name, false), JoinPath(into, name, false), why)) {
            return fail(prjErrCopyFile, why);
        }
    }
    return prjErrOk;
}

PrjErr ProjectIconMgr::commitRemovalsInto(const vuWString_C& into) {
    if (!dirty_) return prjErrOk;
    std::u16string why;
    // 2. Removals: exactly the removed entry's file, unless an added icon now has that name
    //    (its file was just written there); then the pictures added icons replaced.
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != fileRemoved) continue;
        const vuWString_C title = changes_.GetName(i);
        // A removed title that is live again, as an added or source row, is skipped, because the
        // file of that name may now be the live picture.
        if (findLive(title) >= 0) continue;
        const vuWString_C path = JoinPath(into, fileName(title, changes_.GetExt(i)), false);
        // Only an existing file is deleted; a missing path or a folder of that name is passed over
        // without failing.
        if (GetFolderContent(path) == folderContentOther && !DeleteFiles(path, why)) return fail(prjErrDeleteFile, why);
    }
    FileNameList onDisk;
    // The comparison below treats each listed name as a full file name with its extension.
    ListFiles(into, onDisk, true);
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != fileAdded) continue;
        const std::u16string keep = fileName(changes_.GetName(i), changes_.GetExt(i));
        for (int j = 0; j < onDisk.GetCount(); ++j) {
            const vuWString_C file = onDisk.GetName(j);
            // For an added pin.gif, pin.gif itself is kept, while pin.png or pin.jpg with the same
            // title is deleted, leaving one picture per title.
            if (file == std::u16string_view(keep) || SplitFilePath(file).title != changes_.GetName(i).Str()) continue;
            if (!DeleteFiles(JoinPath(into, file, false), why)) return fail(prjErrDeleteFile, why);
        }
    }
    // A failed flush may leave text in why, but the result stays 0.
    SyncFolder(into, why);  // the files are gone already; a failed flush only delays that on disk
    return prjErrOk;
}

PrjErr ProjectIconMgr::CopyTo(std::u16string_view iconFolder, vuProgress_C* progress) {
    lastError_.clear();
    std::u16string why;
    CreateFolderIfMissing(SetFinalSlash(iconFolder, false), why);  // the copies say what failed
    for (int i = 0; i < changes_.GetCount(); ++i) {
        const int state = changes_.GetState(i);
        if (state == fileRemoved) continue;
        const std::u16string name = fileName(changes_.GetName(i), changes_.GetExt(i));
        // State 0 pictures come from the project's icon folder and state 1 pictures from the
        // working copy, the same choice GetIconPath makes.
        const vuWString_C& from = state == fileInSource ? sourceIconFolder_ : folder_;
        if (!CopyFiles(JoinPath(from, name, false), JoinPath(iconFolder, name, false), why))
            return fail(prjErrCopyFile, why);
        // Progress advances only for icons actually copied; removed rows are skipped before this
        // point.
        if (progress) progress->Advance();
    }
    return prjErrOk;
}
