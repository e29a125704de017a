#include "base/workspace/ProjectArchive.h"

#include <unistd.h>

#include <ctime>
#include <vector>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/ArchiveExtract.h"
#include "base/workspace/FileInfo.h"
#include "base/workspace/FolderUtil.h"
#include "base/workspace/TilePyramid.h"
#include "base/workspace/ZipWriter.h"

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

std::u16string NextFreePrjName(std::u16string_view title, const std::function<bool(std::u16string_view)>& exists) {
    if (!exists(title)) return std::u16string(title);
    for (int n = 2; n <= 1001; ++n) {
        std::u16string candidate = vuFormat(u"%s%d", title, n);
        if (!exists(candidate)) return candidate;
    }
    return {};
}

bool WriteProjectArchive(std::u16string_view folder, std::u16string_view archivePath, vuProgress_C* progress,
                         std::u16string& errorText) {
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
    prjTileOptions_S tiles;
    tiles.progress = progress;
    if (!ExportTilePyramid(copyFolder, tiles, &errorText)) return false;
    if (progress) progress->SetStep(u"Writing the archive");
    const bool written = WriteProjectArchive(copyFolder, archivePath, progress, errorText);
    // The copy is deleted whole by the caller; a failure here changes nothing in the archive.
    DeleteFolder(JoinPath(copyFolder, u"imagegrid", false));
    return written;
}

ArchiveErr_E StageArchiveImport(std::u16string_view archivePath, std::u16string_view workspaceFolder,
                                vuProgress_C* progress, std::u16string& stagingFolder, std::u16string& errorText) {
    stagingFolder.clear();
    static unsigned counter = 0;
    std::u16string staging;
    do {
        const unsigned tag = (static_cast<unsigned>(::getpid()) * 7919u + ++counter * 104729u +
                              static_cast<unsigned>(std::time(nullptr))) & 0xFFFFFFu;
        staging = JoinPath(workspaceFolder, vuFormat(u".import-%06x", tag), false).Str();
    } while (GetFolderContent(staging) != 0);

    if (progress) progress->SetStep(u"Unpacking the archive");
    const ArchiveErr_E err = ExtractArchive(archivePath, staging, true, progress, errorText);
    if (err != ArchiveErr_E::None) return err;

    prjTileOptions_S tiles;
    tiles.progress = progress;
    const vuWString_C grid = JoinPath(staging, u"imagegrid", false);
    if (!RebuildImagesFromTiles(staging, tiles, &errorText) || (GetFolderContent(grid) != 0 && !DeleteFolder(grid))) {
        if (errorText.empty()) errorText = GetFolderOpError().Str();
        DeleteFolder(staging);
        return progress && progress->IsCancelled() ? ArchiveErr_E::Cancelled : ArchiveErr_E::Write;
    }
    if (progress) progress->Finish();
    stagingFolder = std::move(staging);
    return ArchiveErr_E::None;
}
