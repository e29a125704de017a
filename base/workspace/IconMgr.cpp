#include "base/workspace/IconMgr.h"

#include <memory>
#include <string>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/files/FolderUtil.h"
#include "base/project/ProjectName.h"
#include "base/files/StagedSave.h"

namespace {

enum : int { stateSource = 0, stateAdded = 1, stateRemoved = 2 };

std::u16string fileName(const vuWString_C& name, const vuWString_C& ext) { return name.Str() + ext.Str(); }

}  // namespace

// --- any pool ------------------------------------------------------------------------------

bool IconMgr::HasIcon(IconMgr& pool, std::u16string_view filePath) {
    return FileTitleExists(pool.GetFolder(), SplitFilePath(filePath).title);
}

vuWString_C IconMgr::ImportIconFile(IconMgr& pool, std::u16string_view filePath) {
    const FilePathParts_S parts = SplitFilePath(filePath);
    const std::u16string name = std::u16string(parts.title) + std::u16string(parts.ext);
    const vuWString_C target = JoinPath(pool.GetFolder(), name, false);
    // The copy replaces a file of that name in one step; a folder in the way is a failure.
    if (name.empty() || GetFolderContent(target) == 1) return vuWString_C();
    CreateFolderIfMissing(SetFinalSlash(pool.GetFolder(), false));
    if (!ReplaceFileDurably(filePath, target)) return vuWString_C();
    return vuWString_C(parts.title);
}

PrjErr IconMgr::RenameIconFile(IconMgr& pool, std::u16string_view oldName, std::u16string_view newName) {
    if (!IsSafeProjectName(newName) || FileTitleExists(pool.GetFolder(), newName)) return prjErrIconName;
    const vuWString_C oldPath = FindFile(pool.GetFolder(), oldName, false);
    if (oldPath.IsEmpty()) return prjErrCreateFile;
    const vuWString_C newPath = ReplaceFileTitle(oldPath, newName);
    if (GetFolderContent(newPath) != 0) return prjErrIconName;
    return MoveFolderDurably(oldPath, newPath) ? prjErrOk : prjErrCreateFile;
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
    const vuWString_C path = FindFile(folder_, name, false);
    if (path.IsEmpty() || !DeleteFiles(path)) return prjErrDeleteFile;
    return prjErrOk;
}

int SystemPoolIconMgr::ListIcons(FileNameList& list) { return ListFiles(folder_, list, false); }

vuWString_C SystemPoolIconMgr::GetIconPath(std::u16string_view name) {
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
    ListFiles(sourceIconFolder_, changes_, false);
    for (int i = 0; i < changes_.GetCount(); ++i) changes_.SetState(i, stateSource);
    dirty_ = false;
}

void ProjectIconMgr::RenamePrj(std::u16string_view newSourcePrjFolder) {
    sourcePrjFolder_ = newSourcePrjFolder;
    sourceIconFolder_ = JoinPath(newSourcePrjFolder, u"icon", true);
}

int ProjectIconMgr::findLive(std::u16string_view name) const {
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != stateRemoved && changes_.GetName(i) == name) return i;
    }
    return -1;
}

void ProjectIconMgr::recordAdded(std::u16string_view name, std::u16string_view ext) {
    int at = -1;
    for (int i = 0; i < changes_.GetCount() && at < 0; ++i) {
        if (changes_.GetName(i) == name) at = i;
    }
    if (at >= 0) {
        changes_.Set(at, name, ext);
    } else {
        at = changes_.Add(name, ext);
    }
    changes_.SetState(at, stateAdded);
    dirty_ = true;
}

PrjErr ProjectIconMgr::DeleteIcon(std::u16string_view name) {
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetName(i) == name) {
            changes_.SetState(i, stateRemoved);
            dirty_ = true;
        }
    }
    return prjErrOk;
}

int ProjectIconMgr::ListIcons(FileNameList& list) {
    list.Clear();
    for (int i = 0; i < changes_.GetCount(); ++i) {
        const int state = changes_.GetState(i);
        if (state == stateRemoved) continue;
        list.SetState(list.Add(changes_.GetName(i), changes_.GetExt(i)), state);
    }
    return list.GetCount();
}

vuWString_C ProjectIconMgr::GetIconPath(std::u16string_view name) {
    const int i = findLive(name);
    if (i < 0) return vuWString_C();
    // The entry's own file: a name given up and taken again can leave an older picture of the
    // same title in the working copy. The path is built from the entry, never from the name.
    const vuWString_C path = JoinPath(changes_.GetState(i) == stateSource ? sourceIconFolder_ : folder_,
                                      fileName(changes_.GetName(i), changes_.GetExt(i)), false);
    return GetFolderContent(path) == 2 ? path : vuWString_C();
}

vuWString_C ProjectIconMgr::AddIconFromPool(std::u16string_view systemName) {
    const vuWString_C source = SystemPoolIconMgr::GetInstance().GetIconPath(systemName);
    if (source.IsEmpty()) return vuWString_C();
    std::u16string name(systemName);
    for (int n = 1; findLive(name) >= 0; ++n) name = vuFormat(u"%s%d", systemName, n);
    const std::u16string ext(SplitFilePath(source).ext);
    CreateFolderIfMissing(SetFinalSlash(folder_, false));
    if (!CopyFiles(source, JoinPath(folder_, name + ext, false))) return vuWString_C();
    recordAdded(name, ext);
    return vuWString_C(name);
}

bool ProjectIconMgr::CopyIconToPool(IconMgr& pool, std::u16string_view name) {
    const vuWString_C path = GetIconPath(name);
    return !path.IsEmpty() && !ImportIconFile(pool, path).IsEmpty();
}

PrjErr ProjectIconMgr::RenameIcon(std::u16string_view oldName, std::u16string_view newName) {
    if (!IsSafeProjectName(newName)) return prjErrIconName;
    if (findLive(newName) >= 0) return prjErrIconExists;
    const vuWString_C oldPath = GetIconPath(oldName);
    if (oldPath.IsEmpty()) return prjErrCreateFile;
    // The picture is copied before anything is marked, so a failure changes nothing.
    const std::u16string ext(SplitFilePath(oldPath).ext);
    CreateFolderIfMissing(SetFinalSlash(folder_, false));
    if (!CopyFiles(oldPath, JoinPath(folder_, std::u16string(newName) + ext, false))) return prjErrCopyFile;
    DeleteIcon(oldName);
    recordAdded(newName, ext);
    return prjErrOk;
}

PrjErr ProjectIconMgr::Commit() {
    const PrjErr err = CommitAdditions();
    return err != prjErrOk ? err : CommitRemovals();
}

PrjErr ProjectIconMgr::CommitAdditions() { return commitAdditionsInto(sourceIconFolder_); }

PrjErr ProjectIconMgr::CommitRemovals() {
    const PrjErr err = commitRemovalsInto(sourceIconFolder_);
    if (err == prjErrOk) dirty_ = false;
    return err;
}

PrjErr ProjectIconMgr::CommitInto(std::u16string_view iconFolder) {
    const vuWString_C folder = SetFinalSlash(iconFolder, true);
    const PrjErr err = commitAdditionsInto(folder);
    return err != prjErrOk ? err : commitRemovalsInto(folder);
}

PrjErr ProjectIconMgr::commitAdditionsInto(const vuWString_C& into) {
    if (!dirty_) return prjErrOk;
    CreateFolderIfMissing(SetFinalSlash(into, false));
    // 1. Additions first: the project folder gains files before it loses any.
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != stateAdded) continue;
        const std::u16string name = fileName(changes_.GetName(i), changes_.GetExt(i));
        if (!ReplaceFileDurably(JoinPath(folder_, name, false), JoinPath(into, name, false))) {
            return prjErrCopyFile;
        }
    }
    return prjErrOk;
}

PrjErr ProjectIconMgr::commitRemovalsInto(const vuWString_C& into) {
    if (!dirty_) return prjErrOk;
    // 2. Removals: exactly the removed entry's file, unless an added icon now has that name
    //    (its file was just written there); then the pictures added icons replaced.
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != stateRemoved) continue;
        const vuWString_C title = changes_.GetName(i);
        if (findLive(title) >= 0) continue;
        const vuWString_C path = JoinPath(into, fileName(title, changes_.GetExt(i)), false);
        if (GetFolderContent(path) == 2 && !DeleteFiles(path)) return prjErrDeleteFile;
    }
    FileNameList onDisk;
    ListFiles(into, onDisk, true);
    for (int i = 0; i < changes_.GetCount(); ++i) {
        if (changes_.GetState(i) != stateAdded) continue;
        const std::u16string keep = fileName(changes_.GetName(i), changes_.GetExt(i));
        for (int j = 0; j < onDisk.GetCount(); ++j) {
            const vuWString_C file = onDisk.GetName(j);
            if (file == std::u16string_view(keep) || SplitFilePath(file).title != changes_.GetName(i).Str()) continue;
            if (!DeleteFiles(JoinPath(into, file, false))) return prjErrDeleteFile;
        }
    }
    SyncFolder(into);
    return prjErrOk;
}

PrjErr ProjectIconMgr::CopyTo(std::u16string_view iconFolder, vuProgress_C* progress) {
    CreateFolderIfMissing(SetFinalSlash(iconFolder, false));
    for (int i = 0; i < changes_.GetCount(); ++i) {
        const int state = changes_.GetState(i);
        if (state == stateRemoved) continue;
        const std::u16string name = fileName(changes_.GetName(i), changes_.GetExt(i));
        const vuWString_C& from = state == stateSource ? sourceIconFolder_ : folder_;
        if (!CopyFiles(JoinPath(from, name, false), JoinPath(iconFolder, name, false))) return prjErrCopyFile;
        if (progress) progress->Advance();
    }
    return prjErrOk;
}
