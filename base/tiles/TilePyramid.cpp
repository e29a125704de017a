// Cutting and rebuilding tile pyramids.
//
// How one image is cut, and the rules that keep it right:
//  1. The image is decoded in full. While the decoder is still working down the picture, every
//     band of 240 finished rows is handed to the workers: its tiles are encoded and the rows
//     of level 1 that it completes are shrunk. Later levels follow one after another, each
//     tiling while the next one is shrunk from it.
//  2. Every tile and every row of a shrunk level is computed from finished pixels only and by
//     one worker only, so the files are the same bytes whatever the number of threads
//     (threads = 1 runs everything on the caller's thread: the reference).
//  3. A level is freed as soon as its tiles and the next level are done: at most two levels
//     are held at once (level k and the quarter-sized level k + 1).
//  4. The index is written last. A failed or cancelled cut removes its tile folder; an image
//     that cannot be decoded leaves no folder.
//  5. The progress object and the folder functions are used by the calling thread only.
#include "base/tiles/TilePyramid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuWString.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/tiles/TileIndex.h"

namespace {

// Workers for independent jobs. With one thread, jobs run at once on the submitting thread.
class workPool_C {
public:
    using job_F = std::function<void(int worker)>;

    explicit workPool_C(int threads) {
        if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
        threads = std::min(threads, 64);
        if (threads == 1) return;
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Run(i); });
    }
    ~workPool_C() {
        {
            std::lock_guard<std::mutex> g(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    workPool_C(const workPool_C&) = delete;
    workPool_C& operator=(const workPool_C&) = delete;

    int Workers() const { return threads_.empty() ? 1 : int(threads_.size()); }

    void Submit(job_F job) {
        if (threads_.empty()) {
            job(0);
            return;
        }
        {
            std::lock_guard<std::mutex> g(lock_);
            queue_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_one();
    }

    // Returns once every submitted job has finished; calls tick on this thread about every
    // 20 ms meanwhile (progress, cancel flag).
    void Wait(const std::function<void()>& tick) {
        std::unique_lock<std::mutex> g(lock_);
        while (pending_ > 0) {
            done_.wait_for(g, std::chrono::milliseconds(20));
            if (pending_ > 0 && tick) {
                g.unlock();
                tick();
                g.lock();
            }
        }
    }

private:
    void Run(int worker) {
        for (;;) {
            job_F job;
            {
                std::unique_lock<std::mutex> g(lock_);
                wake_.wait(g, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job(worker);
            {
                std::lock_guard<std::mutex> g(lock_);
                if (--pending_ == 0) done_.notify_all();
            }
        }
    }

    std::vector<std::thread> threads_;  // empty: run jobs inline
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<job_F> queue_;
    int pending_ = 0;  // submitted and not yet finished
    bool stopping_ = false;
};

// Shared state of one cut: the first failure wins; workers stop early once one is set.
struct cutState_S {
    std::atomic<bool> stop{false};
    std::atomic<int> tilesDone{0};
    std::mutex lock;
    std::u16string error;  // first failure; under lock
    bool cancelled = false;
    void Fail(std::u16string text) {
        std::lock_guard<std::mutex> g(lock);
        if (error.empty()) error = std::move(text);
        stop = true;
    }
};

constexpr int shrinkBandRows = 32;

class pyramidCutter_C {
public:
    // progress: this item's own share of the caller's progress, or null.
    pyramidCutter_C(std::u16string_view tileFolder, const prjTileOptions_S& options, vuProgress_C* progress)
        : folder_(SetFinalSlash(tileFolder, true)), pool_(options.threads), progress_(progress) {
        encoders_.resize(size_t(pool_.Workers()));
        for (auto& e : encoders_) e = std::make_unique<imgJpegEncoder_C>();
    }

    prjTileResult_E Cut(std::u16string_view imagePath, prjTileCutStats_S& stats, std::u16string& error) {
        std::u16string decodeError;
        const bool decoded = imgLoadFile(imagePath, level_, decodeError, [this](int rows) { return OnRows(rows); });
        if (!decoded) {
            pool_.Wait({});
            if (madeFolder_) DeleteFolder(folder_);
            if (state_.stop) return Finish(error);
            error = decodeError;
            return prjTileResult_E::Skipped;
        }
        pool_.Wait([this] { Tick(); });
        // Levels 1 and up: tile level k while level k + 1 is shrunk from it.
        for (size_t k = 1; k < levels_.size() && !state_.stop; ++k) {
            level_ = std::move(next_);
            if (k + 1 < levels_.size()) StartShrink(levels_[k + 1]);
            for (int row = 0; row < levels_[k].rows; ++row) SubmitTileRow(levels_[k], row);
            pool_.Wait([this] { Tick(); });
        }
        if (!state_.stop) WriteThumbnailAndIndex();
        if (state_.stop) {
            DeleteFolder(folder_);
            return Finish(error);
        }
        stats.width = levels_[0].width;
        stats.height = levels_[0].height;
        stats.levels = int(levels_.size());
        stats.tiles = levels_.back().firstTile + levels_.back().Tiles() - 1;
        if (progress_) progress_->Finish();
        return prjTileResult_E::Done;
    }

private:
    prjTileResult_E Finish(std::u16string& error) {
        std::lock_guard<std::mutex> g(state_.lock);
        error = state_.error;
        return state_.cancelled ? prjTileResult_E::Cancelled : prjTileResult_E::Failed;
    }

    void Tick() {
        if (progress_ && progress_->IsCancelled() && !state_.stop) {
            state_.cancelled = true;
            state_.Fail(u"Tile cutting was cancelled.");
        }
        if (progress_) progress_->SetFraction(state_.tilesDone, totalTiles_);
    }

    // Called by the decoder (on this thread) as rows of level 0 become final.
    bool OnRows(int rowsDone) {
        if (levels_.empty()) {
            levels_ = prjExportLevels(level_.Width(), level_.Height());
            totalTiles_ = levels_.back().firstTile + levels_.back().Tiles() - 1;
            if (!CreateFolderIfMissing(folder_) || !vuPath_C(folder_).IsFolder()) {
                state_.Fail(GetFolderOpError().Str());
                return false;
            }
            madeFolder_ = true;
            if (levels_.size() > 1) StartShrinkBy(levels_[1], false);
        }
        const prjTileLevel_S& l0 = levels_[0];
        while (nextTileRow_ < l0.rows && std::min((nextTileRow_ + 1) * prjTileEdge, l0.height) <= rowsDone)
            SubmitTileRow(l0, nextTileRow_++);
        if (shrinker_) {
            int upTo = nextShrinkRow_;
            while (upTo < next_.Height() && shrinker_->LastSourceRow(upTo) < rowsDone) ++upTo;
            while (upTo - nextShrinkRow_ >= shrinkBandRows || (upTo == next_.Height() && upTo > nextShrinkRow_)) {
                const int end = std::min(upTo, nextShrinkRow_ + shrinkBandRows);
                SubmitShrink(nextShrinkRow_, end);
                nextShrinkRow_ = end;
            }
        }
        Tick();
        return !state_.stop;
    }

    void StartShrink(const prjTileLevel_S& target) { StartShrinkBy(target, true); }

    // Prepares the next level; with submitAll every row is handed out at once (the source is
    // whole), otherwise OnRows hands them out as the source arrives.
    void StartShrinkBy(const prjTileLevel_S& target, bool submitAll) {
        if (!next_.Create(target.width, target.height)) {
            state_.Fail(vuFormat(u"Cannot cut tiles in \"%s\": out of memory for a level of %d x %d.", folder_,
                                 target.width, target.height));
            return;
        }
        shrinker_ = std::make_unique<imgShrinker_C>(level_.Width(), level_.Height(), target.width, target.height);
        nextShrinkRow_ = 0;
        if (!submitAll) return;
        for (int y = 0; y < target.height; y += shrinkBandRows) SubmitShrink(y, std::min(target.height, y + shrinkBandRows));
        nextShrinkRow_ = target.height;
    }

    void SubmitShrink(int y0, int y1) {
        pool_.Submit([this, y0, y1](int) {
            if (!state_.stop) shrinker_->Rows(level_.View(), next_, y0, y1);
        });
    }

    void SubmitTileRow(const prjTileLevel_S& level, int row) {
        for (int column = 0; column < level.columns; ++column) {
            const int number = level.firstTile + row * level.columns + column;
            const int x = column * prjTileEdge, y = row * prjTileEdge;
            pool_.Submit([this, number, x, y](int worker) {
                if (state_.stop) return;
                imgJpegEncoder_C& encoder = *encoders_[size_t(worker)];
                std::u16string error;
                const imgImageView_S tile = level_.View(x, y, x + prjTileEdge, y + prjTileEdge);
                const std::u16string path = vuFormat(u"%simage_%d.jpg", folder_, number);
                if (!encoder.Encode(tile, error) || !imgWriteFileBytes(path, encoder.Data(), encoder.Size(), error))
                    state_.Fail(vuFormat(u"Cannot write tile \"%s\": %s", path, error));
                ++state_.tilesDone;
            });
        }
    }

    void WriteThumbnailAndIndex() {
        int w = 0, h = 0;
        prjThumbnailSize(level_.Width(), level_.Height(), w, h);
        imgImage_C thumbnail;
        imgImageView_S view = level_.View();
        if (w != level_.Width() || h != level_.Height()) {
            if (!imgShrink(level_.View(), w, h, thumbnail)) {
                state_.Fail(vuFormat(u"Cannot cut tiles in \"%s\": out of memory for the thumbnail.", folder_));
                return;
            }
            view = thumbnail.View();
        }
        std::u16string error;
        const std::u16string path = vuFormat(u"%sthumbnail.jpg", folder_);
        if (!encoders_[0]->Encode(view, error) ||
            !imgWriteFileBytes(path, encoders_[0]->Data(), encoders_[0]->Size(), error)) {
            state_.Fail(vuFormat(u"Cannot write thumbnail \"%s\": %s", path, error));
            return;
        }
        prjTileIndex_S index;
        index.nextTile = totalTiles_ + 1;
        index.levels = int(levels_.size());
        index.tileSize = prjTileEdge;
        index.width = levels_[0].width;
        index.height = levels_[0].height;
        if (!prjWriteTileIndex(folder_, index, error)) state_.Fail(error);
    }

    vuWString_C folder_;  // with its final "/"
    workPool_C pool_;
    vuProgress_C* progress_;  // not owned; null: no reporting
    std::vector<std::unique_ptr<imgJpegEncoder_C>> encoders_;  // one per worker
    cutState_S state_;
    std::vector<prjTileLevel_S> levels_;  // set when the decoder knows the size
    int totalTiles_ = 0;
    imgImage_C level_;  // the level being tiled (level 0 while it is decoded)
    imgImage_C next_;   // the level being shrunk from it
    std::unique_ptr<imgShrinker_C> shrinker_;
    int nextTileRow_ = 0;    // level 0: rows of tiles handed out
    int nextShrinkRow_ = 0;  // rows of next_ handed out
    bool madeFolder_ = false;
};

prjTileResult_E cutOne(std::u16string_view imagePath, std::u16string_view tileFolder, const prjTileOptions_S& options,
                       vuProgress_C* progress, prjTileCutStats_S& stats, std::u16string& error) {
    pyramidCutter_C cutter(tileFolder, options, progress);
    return cutter.Cut(imagePath, stats, error);
}

// Tile numbers of level 0 present in folder as "image_{n}.jpg" with n written as the cutter
// writes it (no sign, no leading zero), 1 <= n <= count; ascending.
std::vector<int> presentTiles(std::u16string_view folder, int64_t count) {
    FileNameList files;
    ListFiles(folder, files, true);
    std::vector<int> numbers;
    for (int i = 0; i < files.GetCount(); ++i) {
        const vuWString_C name = files.GetName(i);
        const std::u16string_view s = name;
        constexpr std::u16string_view prefix = u"image_", suffix = u".jpg";
        if (s.size() <= prefix.size() + suffix.size() || s.substr(0, prefix.size()) != prefix ||
            s.substr(s.size() - suffix.size()) != suffix)
            continue;
        const std::u16string_view digits = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
        if (digits.size() > 10 || digits[0] == u'0') continue;
        int64_t n = 0;
        bool ok = true;
        for (char16_t c : digits) {
            ok = ok && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        if (ok && n >= 1 && n <= count) numbers.push_back(int(n));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

prjTileResult_E rebuildOne(std::u16string_view tileFolder, std::u16string_view outFile, imgFormat_E format,
                           const prjTileOptions_S& options, vuProgress_C* progress, int& width, int& height,
                           std::u16string& error) {
    prjTileIndex_S index;
    if (!prjReadTileIndex(tileFolder, index, error)) return prjTileResult_E::Skipped;
    if (!imgCanEncode(format)) {
        error = vuFormat(u"Cannot rebuild \"%s\": no encoder for its format here.", outFile);
        return prjTileResult_E::Skipped;
    }
    width = index.width;
    height = index.height;
    const prjTileLevel_S level0 = prjTileLevel(index.width, index.height, index.tileSize, 0, 1);
    const int tile = index.tileSize;
    // Only tiles that exist are opened: a hostile index with tile size 1 would otherwise ask
    // for millions of missing files.
    const std::vector<int> tiles = presentTiles(tileFolder, int64_t(level0.columns) * level0.rows);
    imgImage_C image;
    if (!image.Create(index.width, index.height)) {
        error = vuFormat(u"Cannot rebuild \"%s\": out of memory for %d x %d.", outFile, index.width, index.height);
        return prjTileResult_E::Failed;
    }
    image.Fill(imgRgb_S{255, 255, 255});
    const vuWString_C folder = SetFinalSlash(tileFolder, true);
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    {
        workPool_C pool(options.threads);
        for (int number : tiles) {
            pool.Submit([&, number](int) {
                if (stop) return;
                const int x0 = ((number - 1) % level0.columns) * tile, y0 = ((number - 1) / level0.columns) * tile;
                imgImage_C piece;
                std::u16string ignored;
                // A tile that cannot be decoded leaves its area white, as a missing one does;
                // so does one larger than a cell, which only a hostile archive holds (a tiny
                // file can claim a huge picture). Each tile stays inside its own cell, so
                // workers never write the same pixels.
                if (imgLoadFile(vuFormat(u"%simage_%d.jpg", folder, number), piece, ignored, {},
                                int64_t(tile) * tile)) {
                    const imgImageView_S cell = piece.View(0, 0, std::min(tile, image.Width() - x0),
                                                           std::min(tile, image.Height() - y0));
                    imgPaste(cell, image, x0, y0);
                }
                ++done;
            });
        }
        pool.Wait([&] {
            if (progress && progress->IsCancelled()) stop = true;
            if (progress) progress->SetFraction(done, int64_t(tiles.size()) + 1);
        });
    }
    if (stop || (progress && progress->IsCancelled())) {
        error = u"Rebuilding images from tiles was cancelled.";
        return prjTileResult_E::Cancelled;
    }
    if (!imgSaveFile(outFile, image.View(), format, error)) return prjTileResult_E::Failed;
    if (progress) progress->Finish();
    return prjTileResult_E::Done;
}

std::u16string_view extWithoutDot(const vuWString_C& ext) {
    std::u16string_view e = ext;
    if (!e.empty() && e[0] == u'.') e.remove_prefix(1);
    return e;
}

void setError(std::u16string* out, std::u16string text) {
    if (out) *out = std::move(text);
}

}  // namespace

prjTileResult_E prjCutTilePyramid(std::u16string_view imagePath, std::u16string_view tileFolder,
                                  const prjTileOptions_S& options, prjTileCutStats_S& stats, std::u16string& error) {
    vuProgressEnd_C end(options.progress);
    if (options.progress) options.progress->SetTotal(1000);
    return cutOne(imagePath, tileFolder, options, options.progress, stats, error);
}

prjTileResult_E prjRebuildImageFromTiles(std::u16string_view tileFolder, std::u16string_view outFile,
                                         imgFormat_E format, const prjTileOptions_S& options, int& width,
                                         int& height, std::u16string& error) {
    vuProgressEnd_C end(options.progress);
    if (options.progress) options.progress->SetTotal(1000);
    return rebuildOne(tileFolder, outFile, format, options, options.progress, width, height, error);
}

bool ExportTilePyramid(std::u16string_view projectFolder, const prjTileOptions_S& options, std::u16string* error) {
    vuProgressEnd_C end(options.progress);
    const vuWString_C images = JoinPath(projectFolder, u"image", true);
    const vuWString_C grid = JoinPath(projectFolder, u"imagegrid", false);
    if (GetFolderContent(grid) != 0 && !DeleteFolder(grid)) {
        setError(error, GetFolderOpError().Str());
        return false;
    }
    if (!CreateFolderIfMissing(grid) || !vuPath_C(grid).IsFolder()) {
        setError(error, GetFolderOpError().Str());
        return false;
    }
    FileNameList files;
    const int count = ListFiles(images, files, true);
    if (options.progress) {
        options.progress->SetStep(u"Cutting map tiles");
        options.progress->SetTotal(int64_t(count) * 1000);
    }
    for (int i = 0; i < count; ++i) {
        vuProgressShare_C item(options.progress, 1000);
        if (ImageTypeFromExt(extWithoutDot(files.GetExt(i))) == 0) continue;
        const vuWString_C name = files.GetName(i);
        prjTileCutStats_S stats;
        std::u16string why;
        const prjTileResult_E r = cutOne(JoinPath(images, name, false), vuFormat(u"%s/%s", grid, name), options,
                                         item.Get(), stats, why);
        if (r == prjTileResult_E::Failed || r == prjTileResult_E::Cancelled) {
            DeleteFolder(grid);
            setError(error, why);
            return false;
        }
    }
    if (options.progress) options.progress->Finish();
    return true;
}

bool RebuildImagesFromTiles(std::u16string_view projectFolder, const prjTileOptions_S& options, std::u16string* error) {
    vuProgressEnd_C end(options.progress);
    if (!vuPath_C(JoinPath(projectFolder, u"imagegrid", false)).IsFolder()) return true;
    const vuWString_C grid = JoinPath(projectFolder, u"imagegrid", true);
    const vuWString_C images = JoinPath(projectFolder, u"image", true);
    if (!CreateFolderIfMissing(images) || !vuPath_C(images).IsFolder()) {
        setError(error, GetFolderOpError().Str());
        return false;
    }
    FileNameList folders;
    const int count = ListSubFolders(grid, folders, true);
    if (options.progress) {
        options.progress->SetStep(u"Rebuilding map images");
        options.progress->SetTotal(int64_t(count) * 1000);
    }
    for (int i = 0; i < count; ++i) {
        vuProgressShare_C item(options.progress, 1000);
        const imgFormat_E format = imgFormatFromExt(extWithoutDot(folders.GetExt(i)));
        if (format == imgFormat_E::Unknown) continue;
        const vuWString_C name = folders.GetName(i);
        int width = 0, height = 0;
        std::u16string why;
        const prjTileResult_E r = rebuildOne(JoinPath(grid, name, false), JoinPath(images, name, false), format, options,
                                             item.Get(), width, height, why);
        if (r == prjTileResult_E::Failed || r == prjTileResult_E::Cancelled) {
            setError(error, why);
            return false;
        }
    }
    if (options.progress) options.progress->Finish();
    return true;
}
