#include "base/workspace/ProjectArchive.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/vusys/vuWorkPool.h"
#include "base/imaging/imgCodec.h"
#include "base/tiles/TileIndex.h"
#include "base/archive/ArchiveExtract.h"
#include "base/files/FileInfo.h"
#include "base/files/FolderUtil.h"
#include "base/files/NextFreeName.h"
#include "base/project/PrjDocument.h"
#include "base/workspace/ExportRecord.h"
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

long long prjCountZipFolderEntries(std::u16string_view folder, int depth, std::u16string& errorText) {
    const std::u16string base = withSlash(folder);
    std::vector<listedItem_S> items;
    if (!listLevel(base, items, errorText)) return -1;
    long long count = 0;
    for (const listedItem_S& item : items) {
        if (isLeftOut(item, depth)) continue;
        ++count;
        if (item.isFolder) {
            const long long inner = prjCountZipFolderEntries(base + item.name + u"/", depth + 1, errorText);
            if (inner < 0) return -1;
            count += inner;
        }
    }
    return count;
}

bool prjWriteProjectArchive(std::u16string_view folder, std::u16string_view archivePath, vuProgress_C* progress,
                         std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) {
        const long long count = prjCountZipFolderEntries(folder, 1, errorText);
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

bool prjExportFolderAsArchive(std::u16string_view copyFolder, std::u16string_view archivePath, vuProgress_C* progress,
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
        written = prjWriteProjectArchive(copyFolder, archivePath, share.Get(), errorText);
    }
    // The copy is deleted whole by the caller; a failure here changes nothing in the archive.
    std::u16string ignored;
    DeleteFolder(JoinPath(copyFolder, u"imagegrid", false), ignored);
    if (written && progress) progress->Finish();
    return written;
}

namespace {

// Import's taker of the tile pyramids (ArchiveExtract.h, invariant 7). The project it leaves is
// the one that extracting everything, RebuildImagesFromTiles and removing "imagegrid" give, but:
//  1. No entry under "imagegrid" is written. The level-0 tiles of each pyramid that
//     RebuildImagesFromTiles would rebuild (a folder with an image extension, a readable
//     "index", a format with an encoder) are decoded as they come out of the archive, and the
//     full image is encoded and written to "image/" as soon as the pyramid's last entry (tile
//     or index) has passed. Of entries of the same name, the last counts, as on disk.
//  2. One image is held at a time in an exported archive (its entries come pyramid by
//     pyramid). When an archive could make it hold more than one image's worth of pixels at
//     once (pyramids' entries interleaved), or brings a top-level "image" entry of its own
//     (which the rebuilt images replace), nothing is taken: everything is extracted and
//     Complete runs RebuildImagesFromTiles, as before.
//  3. A tile entry larger than maxTileBytes is not kept in memory: its cell stays white, as for
//     any tile that cannot be decoded.
class tileImportTaker_C : public ArchiveEntryTaker_I {
public:
    explicit tileImportTaker_C(std::u16string_view target) : target_(target) {}

    bool Plan(const std::vector<ArchiveEntry_S>& entries, const peek_F& peek, std::u16string& errorText) override {
        count_ = entries.size();
        owner_.assign(entries.size(), notTaken);
        tile_.assign(entries.size(), 0);
        std::map<std::u16string, pyramid_S> found;  // by folder name, in UTF-16 order (ListSubFolders)
        std::map<std::u16string_view, size_t> lastOfPath;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::u16string_view path = entries[i].path;
            if (path == u"image" || path.starts_with(u"image/")) return TakeNothing();  // rule 2
            if (path != u"imagegrid" && !path.starts_with(u"imagegrid/")) continue;
            owner_[i] = dropped;
            lastOfPath[path] = i;
            if (path == u"imagegrid") {
                gridIsFolder_ = gridIsFolder_ || entries[i].isFolder;
                continue;
            }
            gridIsFolder_ = true;
            const std::u16string_view rest = path.substr(10);
            const std::u16string name(rest.substr(0, rest.find(u'/')));
            if (!IsStoreTempName(name)) found[name].name = name;
        }
        for (auto& [name, p] : found) {
            p.format = imgFormatOfFileName(name);
            if (p.format == imgFormat_E::Unknown || !imgCanEncode(p.format)) continue;
            const std::u16string prefix = u"imagegrid/" + name + u"/";
            const auto index = lastOfPath.find(prefix + u"index");
            std::string bytes;
            std::u16string why;
            if (index == lastOfPath.end() || entries[index->second].isFolder ||
                !peek(index->second, maxIndexBytes + 1, bytes) || !prjParseTileIndex(bytes, p.index, why))
                continue;
            const prjTileLevel_S level0 = prjTileLevel(p.index.width, p.index.height, p.index.tileSize, 0, 1);
            p.first = p.last = index->second;
            p.tiles.clear();
            for (auto it = lastOfPath.lower_bound(prefix + u"image_"); it != lastOfPath.end() && it->first.starts_with(prefix);
                 ++it) {
                const int number = TileNumber(it->first.substr(prefix.size()), int64_t(level0.columns) * level0.rows);
                if (number == 0 || entries[it->second].isFolder) continue;
                p.tiles.push_back({it->second, number});
                p.first = std::min(p.first, it->second);
                p.last = std::max(p.last, it->second);
            }
            pyramids_.push_back(std::move(p));
        }
        // Rule 2: at no point more than one image's worth of pixels.
        std::vector<std::pair<size_t, int64_t>> changes;  // entry, pixel bytes added (+) or freed (-)
        for (const pyramid_S& p : pyramids_) {
            const int64_t bytes = int64_t(p.index.width) * p.index.height * 3;
            changes.push_back({p.first, bytes});
            changes.push_back({p.last + 1, -bytes});
        }
        std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        int64_t live = 0;
        for (const auto& [at, bytes] : changes)
            if ((live += bytes) > imgMaxPixels * 3) return TakeNothing();
        for (size_t k = 0; k < pyramids_.size(); ++k) {
            for (const auto& [entry, number] : pyramids_[k].tiles) {
                owner_[entry] = int(k);
                tile_[entry] = number;
            }
            const auto index = lastOfPath.find(u"imagegrid/" + pyramids_[k].name + u"/index");
            owner_[index->second] = int(k);
        }
        (void)errorText;
        return true;
    }

    bool Takes(size_t i) const override { return owner_[i] != notTaken; }

    int64_t Weight(size_t i) const override {
        if (owner_[i] < 0) return 1;
        const pyramid_S& p = pyramids_[size_t(owner_[i])];
        // Encoding weighs about one unit per 64 K pixels.
        return i == p.last ? 1 + int64_t(p.index.width) * p.index.height / 65536 : 1;
    }

    int64_t CompleteWeight() const override { return fallBack_ ? int64_t(count_) : 1; }

    bool Data(size_t i, const char* data, size_t size, std::u16string&) override {
        if (tile_[i] == 0) return true;
        if (tileBytes_.size() + size > maxTileBytes) {
            tooLarge_ = true;
            std::vector<uint8_t>().swap(tileBytes_);
        }
        if (!tooLarge_) tileBytes_.insert(tileBytes_.end(), data, data + size);
        return true;
    }

    bool Whole(size_t i, vuProgress_C* progress, std::u16string& errorText) override {
        const int k = owner_[i];
        if (k < 0) return true;
        pyramid_S& p = pyramids_[size_t(k)];
        if (i == p.first) {
            if (progress) progress->SetStep(u"Rebuilding map images");
            if (!pool_) pool_ = std::make_unique<vuWorkPool_C>(0);
            p.rebuild = std::make_unique<prjTileRebuild_C>(p.index, *pool_);
            if (!p.rebuild->Begin(OutFile(p), errorText)) return false;
        }
        if (tile_[i]) {
            p.rebuild->AddTile(tile_[i], std::move(tileBytes_));  // rule 3: empty when too large
            tileBytes_ = {};
            tooLarge_ = false;
        }
        if (i != p.last) return true;
        if (!CreateFolderIfMissing(JoinPath(target_, u"image", false), errorText)) return false;
        const prjTileResult_E r = p.rebuild->Finish(OutFile(p), p.format, progress, errorText);
        p.rebuild.reset();
        return r == prjTileResult_E::Done;
    }

    bool Complete(vuProgress_C* progress, std::u16string& errorText) override {
        if (fallBack_) {
            prjTileOptions_S tiles;
            tiles.progress = progress;
            return RebuildImagesFromTiles(target_, tiles, errorText);
        }
        // RebuildImagesFromTiles makes "image" whenever "imagegrid" is a folder.
        return !gridIsFolder_ || CreateFolderIfMissing(JoinPath(target_, u"image", false), errorText);
    }

private:
    static constexpr int notTaken = -1, dropped = -2;
    static constexpr size_t maxIndexBytes = 4096;  // the index parser's limit
    static constexpr size_t maxTileBytes = size_t(64) << 20;

    struct pyramid_S {
        std::u16string name;  // the tile folder's name, the image's file name
        imgFormat_E format = imgFormat_E::Unknown;
        prjTileIndex_S index;
        std::vector<std::pair<size_t, int>> tiles;  // entry, tile number
        size_t first = 0, last = 0;                 // the first and last entry it takes
        std::unique_ptr<prjTileRebuild_C> rebuild;  // from its first entry to its last
    };

    bool TakeNothing() {
        fallBack_ = true;
        pyramids_.clear();
        std::fill(owner_.begin(), owner_.end(), notTaken);
        std::fill(tile_.begin(), tile_.end(), 0);
        return true;
    }

    std::u16string OutFile(const pyramid_S& p) const { return JoinPath(JoinPath(target_, u"image", false), p.name, false).Str(); }

    // n of "image_{n}.jpg" as the cutter writes it (no sign, no leading zero), 1 <= n <= count;
    // 0 for any other name.
    static int TileNumber(std::u16string_view name, int64_t count) {
        constexpr std::u16string_view prefix = u"image_", suffix = u".jpg";
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
        const std::u16string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 10 || digits[0] == u'0') return 0;
        int64_t n = 0;
        for (char16_t c : digits) {
            if (c < u'0' || c > u'9') return 0;
            n = n * 10 + (c - u'0');
        }
        return n >= 1 && n <= count ? int(n) : 0;
    }

    std::u16string target_;
    size_t count_ = 0;
    bool fallBack_ = false;
    bool gridIsFolder_ = false;
    std::vector<int> owner_;  // per entry: pyramid number, or notTaken / dropped
    std::vector<int> tile_;   // per entry: the tile number it brings, 0 none
    // The pool outlives the pyramids: a pyramid's rebuild waits on the pool's work as it goes.
    std::unique_ptr<vuWorkPool_C> pool_;  // made with the first image
    std::vector<pyramid_S> pyramids_;
    std::vector<uint8_t> tileBytes_;      // the tile entry being read
    bool tooLarge_ = false;
};

}  // namespace

ArchiveErr_E prjStageArchiveImport(std::u16string_view archivePath, std::u16string_view targetFolder,
                                vuProgress_C* progress, std::u16string& errorText) {
    vuProgressEnd_C end(progress);
    if (progress) {
        progress->SetTotal(100);
        progress->SetStep(u"Unpacking the archive");
    }
    const bool existed = GetFolderContent(targetFolder) != folderContentNone;
    {
        tileImportTaker_C tiles(targetFolder);
        vuProgressShare_C share(progress, 100);
        const ArchiveErr_E err = ExtractArchive(archivePath, targetFolder, true, share.Get(), errorText, &tiles);
        if (err != ArchiveErr_E::None) {
            // What the extractor could not take back: the images written into the new folder.
            std::u16string ignored;  // the first failure is the one reported
            if (!existed && GetFolderContent(targetFolder) != folderContentNone) DeleteFolder(targetFolder, ignored);
            return err;
        }
    }
    // Only an import that fell back to the extracted tiles has them to remove; the folder is
    // then flushed again before the caller moves it into place.
    const vuWString_C grid = JoinPath(targetFolder, u"imagegrid", false);
    if (GetFolderContent(grid) != folderContentNone) {
        std::u16string ignored;  // nothing is left behind; the first failure is the one reported
        if (!DeleteFolder(grid, errorText) || !vuSyncFolder(targetFolder, errorText)) {
            DeleteFolder(targetFolder, ignored);
            return ArchiveErr_E::Write;
        }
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
    if (!prjWriteExportRecord(staging.GetFolder().Str(), archivePath, why)) {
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
        exported = prjExportFolderAsArchive(copy, archivePath, share.Get(), text);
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
    if (!prjIsSafeName(title)) {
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
        staged = prjStageArchiveImport(archivePath, SetFinalSlash(swap.NewFolder(), false), share.Get(), text);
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
