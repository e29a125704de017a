#include "base/workspace/ProjectArchive.h"

#include <cstdio>
#include <vector>

#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/archive/ArchiveExtract.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"
#include "base/files/NextFreeName.h"
#include "base/project/PrjDocument.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/project/ProjectName.h"
#include "base/files/StagedSave.h"
#include "base/files/FolderSwap.h"
#include "base/files/ProjectLock.h"
#include "base/files/WorkingCopy.h"
#include "base/tiles/TilePyramid.h"
#include "base/archive/ZipWriter.h"

namespace {

struct listedItem_S {
    std::u16string name;  // file name, UTF-16
    bool isFolder;
};

// One level of a folder in the order of the archive (rule 1), links left out (rule 4). False
// with errorText when a name cannot travel.
bool listLevel(const std::u16string& folder, std::vector<listedItem_S>& items, std::u16string& errorText) {
    items.clear();
    CFileInfoArray listing;
    listing.AddDir(folder, u"*", false, CFileInfoArray::pathAscending, true);
    for (int i = 0; i < listing.GetSize(); ++i) {
        const CFileInfo& info = listing[i];
        if (info.GetAttributes() & CFileInfo::attrLink) continue;
        std::u16string name = info.GetFileNameOf().Str();
        // Archives read "\" as a folder separator; such a name would come back as another path.
        if (name.find(u'\\') != std::u16string::npos) {
            errorText = vuFormat(u"Cannot archive \"%s\": the name holds a \"\\\", which archives read as a "
                                 u"folder separator.",
                                 info.GetFilePath());
            return false;
        }
        items.push_back({std::move(name), info.IsDirectory()});
    }
    return true;
}

// Rule 3: the top-level full-image folder is not archived.
bool isLeftOut(const listedItem_S& item, int depth) {
    return depth == 1 && item.isFolder && vuWcsEqual(SplitFilePath(item.name).title, u"image", true);
}

std::u16string withSlash(std::u16string_view folder) {
    std::u16string f(folder);
    if (f.empty() || f.back() != u'/') f += u'/';
    return f;
}

}  // namespace

bool ZipFolder(ZipWriter_C& zip, std::u16string_view folder, std::u16string_view prefix, int depth,
               vuProgress_C* progress, std::u16string& errorText) {
    const std::u16string base = withSlash(folder);
    std::vector<listedItem_S> items;
    if (!listLevel(base, items, errorText)) {
        zip.Abandon();
        return false;
    }
    for (const listedItem_S& item : items) {
        if (isLeftOut(item, depth)) continue;
        if (progress && progress->IsCancelled()) {
            errorText = u"The export was cancelled.";
            zip.Abandon();
            return false;
        }
        const std::u16string name = prefix.empty() ? item.name : std::u16string(prefix) + u"/" + item.name;
        const std::u16string source = base + item.name;
        const bool added = item.isFolder ? zip.AddFolder(name, source) : zip.AddFile(name, source);
        if (!added) {
            errorText = zip.ErrorText();
            return false;
        }
        if (progress) progress->Advance();
        if (item.isFolder && !ZipFolder(zip, source + u"/", name, depth + 1, progress, errorText)) return false;
    }
    return true;
}

long long CountZipFolderEntries(std::u16string_view folder, int depth, std::u16string& errorText) {
    const std::u16string base = withSlash(folder);
    std::vector<listedItem_S> items;
    if (!listLevel(base, items, errorText)) return -1;
    long long count = 0;
    for (const listedItem_S& item : items) {
        if (isLeftOut(item, depth)) continue;
        ++count;
        if (item.isFolder) {
            const long long inner = CountZipFolderEntries(base + item.name + u"/", depth + 1, errorText);
            if (inner < 0) return -1;
            count += inner;
        }
    }
    return count;
}

bool WriteProjectArchive(std::u16string_view folder, std::u16string_view archivePath, vuProgress_C* progress,
                         std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) {
        const long long count = CountZipFolderEntries(folder, 1, errorText);
        if (count < 0) return false;
        progress->SetTotal(count);
    }
    ZipWriter_C zip;
    if (!zip.Create(archivePath) || !ZipFolder(zip, folder, u"", 1, progress, errorText) || !zip.Close()) {
        if (!zip.ErrorText().empty()) errorText = zip.ErrorText();
        return false;
    }
    if (progress) progress->Finish();
    return true;
}

bool ExportFolderAsArchive(std::u16string_view copyFolder, std::u16string_view archivePath, vuProgress_C* progress,
                           std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(100);
    {
        vuProgressShare_C share(progress, 60);
        prjTileOptions_S tiles;
        tiles.progress = share.Get();
        if (!ExportTilePyramid(copyFolder, tiles, errorText)) return false;
    }
    if (progress) progress->SetStep(u"Writing the archive");
    bool written = false;
    {
        vuProgressShare_C share(progress, 40);
        written = WriteProjectArchive(copyFolder, archivePath, share.Get(), errorText);
    }
    // The copy is deleted whole by the caller; a failure here changes nothing in the archive.
    std::u16string ignored;
    DeleteFolder(JoinPath(copyFolder, u"imagegrid", false), ignored);
    if (written && progress) progress->Finish();
    return written;
}

ArchiveErr_E StageArchiveImport(std::u16string_view archivePath, std::u16string_view targetFolder,
                                vuProgress_C* progress, std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) {
        progress->SetTotal(100);
        progress->SetStep(u"Unpacking the archive");
    }
    {
        vuProgressShare_C share(progress, 50);
        const ArchiveErr_E err = ExtractArchive(archivePath, targetFolder, true, share.Get(), errorText);
        if (err != ArchiveErr_E::None) return err;
    }
    bool rebuilt = false;
    {
        vuProgressShare_C share(progress, 50);
        prjTileOptions_S tiles;
        tiles.progress = share.Get();
        rebuilt = RebuildImagesFromTiles(targetFolder, tiles, errorText);
    }
    const vuWString_C grid = JoinPath(targetFolder, u"imagegrid", false);
    std::u16string ignored;  // nothing is left behind; the first failure is the one reported
    if (!rebuilt || (GetFolderContent(grid) != folderContentNone && !DeleteFolder(grid, errorText))) {
        DeleteFolder(targetFolder, ignored);
        return progress && progress->IsCancelled() ? ArchiveErr_E::Cancelled : ArchiveErr_E::Write;
    }
    // The unpacked files were flushed by the extractor; the rebuilt images and the removed grid
    // changed the folder since, so it is flushed again before the caller moves it into place.
    if (!vuSyncFolder(targetFolder, errorText)) {
        DeleteFolder(targetFolder, ignored);
        return ArchiveErr_E::Write;
    }
    if (progress) progress->Finish();
    return ArchiveErr_E::None;
}

namespace {

PrjErr failWith(PrjErr code, std::u16string_view why, std::u16string& errorText) {
    errorText = why;
    return code;
}

}  // namespace

namespace {

// The record an export leaves in its staging folder: the archive's path, so that the next
// start can remove the temporary archive a killed export left beside it.
constexpr char16_t exportRecordName[] = u"archive";
constexpr size_t maxRecordBytes = 64 * 1024;

}  // namespace

void RemoveStaleExportFiles(const vuWString_C& stagingFolder) {
    const std::string path = vuNativePath(JoinPath(stagingFolder, exportRecordName, false));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::string bytes(maxRecordBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    if (bytes.empty() || bytes.size() >= maxRecordBytes || bytes.find('\0') != std::string::npos) return;
    RemoveStaleArchiveTemps(vuUtf8ToUtf16(bytes));
}

PrjErr ExportPrj(PrjWorkspaceMgr_C& mgr, std::u16string_view name, std::u16string_view archivePath,
                 vuProgress_C* progress, std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(100);
    const vuWString_C realName = mgr.FindPrjFolderName(name);
    if (realName.IsEmpty())
        return failWith(prjErrNoSuchPrj, vuFormat(u"There is no project \"%s\" to export.", name), errorText);
    const bool isOpen = mgr.IsOpenPrj(realName);
    std::u16string why;
    ProjectLock_C lock;  // a project another program has open may be saved under the copy
    if (isOpen) {
        if (const PrjErr err = mgr.FlushPrjDB(); err != prjErrOk)
            return failWith(err, mgr.GetLastErrorText(), errorText);
    } else if (const ProjectLock_C::result_E r = lock.Acquire(mgr.GetWorkspace(), realName, why);
               r != ProjectLock_C::acquired) {
        return failWith(r == ProjectLock_C::heldElsewhere ? prjErrPrjInUse : prjErrCopyFile, why, errorText);
    }
    // Invariant 1: a private copy, never the live folder.
    WorkingFolder_C staging;
    if (!MakeStagingFolder(mgr.GetWorkingRoot(), staging, why)) return failWith(prjErrCreateFolder, why, errorText);
    // Invariant 6: the record first, so a kill leaves nothing the next start cannot find.
    std::u16string ignored;  // a staging folder left behind goes at the next start
    if (!WriteFileAtomically(JoinPath(staging.GetFolder(), exportRecordName, false), vuUtf16ToUtf8(archivePath), why)) {
        staging.Remove(ignored);
        return failWith(prjErrCreateFolder, why, errorText);
    }
    const vuWString_C copy = JoinPath(staging.GetFolder(), u"project", false);
    {
        vuProgressShare_C share(progress, 25);
        if (isOpen) {
            if (const PrjErr err = mgr.CopyPrjTo(copy, share.Get()); err != prjErrOk) {
                staging.Remove(ignored);
                return failWith(err, mgr.GetLastErrorText(), errorText);
            }
        } else if (!CopyFolder(JoinPath(mgr.GetWorkspace(), realName, false), copy, why)) {
            staging.Remove(ignored);
            return failWith(prjErrCopyFile, why, errorText);
        }
    }
    lock.Release();
    std::u16string text;
    bool exported = false;
    {
        vuProgressShare_C share(progress, 75);
        exported = ExportFolderAsArchive(copy, archivePath, share.Get(), text);
    }
    if (!exported) {
        staging.Remove(ignored);
        return failWith(prjErrCreateFile, text, errorText);
    }
    if (!staging.Remove(why)) return failWith(prjErrDeleteFile, why, errorText);
    errorText.clear();
    return prjErrOk;
}

vuWString_C ImportPrj(PrjWorkspaceMgr_C& mgr, std::u16string_view archivePath, PrjErr& err, vuProgress_C* progress,
                      std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(100);
    const std::u16string title(SplitFilePath(archivePath).title);
    // Invariant 5.
    if (!IsSafeProjectName(title)) {
        err = failWith(prjErrPrjName, vuFormat(u"The archive's title \"%s\" cannot be a project name.", title), errorText);
        return vuWString_C();
    }
    // Invariant 3: the whole project first, beside the workspace's projects.
    FolderSwap_C swap;
    std::u16string why;
    if (mgr.GetWorkspace().IsEmpty() || !swap.Begin(mgr.GetWorkspace(), why)) {
        err = failWith(prjErrCreateFolder, why.empty() ? std::u16string(u"No workspace is set.") : why, errorText);
        return vuWString_C();
    }
    std::u16string text;
    ArchiveErr_E staged = ArchiveErr_E::None;
    {
        vuProgressShare_C share(progress, 95);
        staged = StageArchiveImport(archivePath, SetFinalSlash(swap.NewFolder(), false), share.Get(), text);
    }
    if (staged != ArchiveErr_E::None) {
        err = failWith(staged == ArchiveErr_E::Write ? prjErrCreateFile : prjErrOpenPrj, text, errorText);
        return vuWString_C();
    }
    // Invariant 4: the replaced project stays whole until the new one takes its place in one
    // step; a project another program holds is not replaced.
    ProjectLock_C lock;
    vuWString_C name;
    if (mgr.PrjExists(title)) {
        PrjPrompts_V* prompts = mgr.GetPrompts();
        const bool replace =
            prompts && prompts->AskYesNo(vuFormat(u"Do you want to replace project %s?", title)) == PrjPrompts_V::answerYes;
        if (replace) {
            const vuWString_C realName = mgr.FindPrjFolderName(title);
            if (mgr.IsOpenPrj(realName)) mgr.ClosePrj();
            if (!mgr.IsOpenPrj(realName) && lock.Acquire(mgr.GetWorkspace(), realName, why) == ProjectLock_C::acquired) {
                name = realName;
            } else {
                prompts->ShowInfo(vuFormat(u"Can not delete project %s. Files locked by other applications", title));
            }
        }
    }
    if (name.IsEmpty()) {
        name = NextFreeName(title, firstImportNumber, lastImportNumber,
                            [&mgr](std::u16string_view n) { return mgr.PrjExists(n); });
        if (name.IsEmpty()) {
            err = failWith(prjErrCreateFolder, vuFormat(u"Every project name from \"%s\" to \"%s%d\" is taken.", title,
                                                        title, lastImportNumber),
                           errorText);
            return vuWString_C();
        }
        if (lock.Acquire(mgr.GetWorkspace(), name, why) != ProjectLock_C::acquired) {
            err = failWith(prjErrCreateFolder, why, errorText);
            return vuWString_C();
        }
    }
    // The swap flushes every extracted and rebuilt file and folder before the move.
    if (!swap.Commit(name, FolderSwap_C::replaceOrCreate, why)) {
        err = failWith(prjErrCreateFolder, why, errorText);
        return vuWString_C();
    }
    err = prjErrOk;
    errorText.clear();
    if (progress) progress->Finish();
    return name;
}
