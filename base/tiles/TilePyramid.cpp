// Cutting and rebuilding tile pyramids.
//
// How one image is cut, and the rules that keep it right:
//  1. No level is held whole. Each level has a ring of rows (three bands of 240; a level that
//     short, and the last level, whole). The decoder writes level 0 into its ring row by row;
//     as soon as a band of 240 rows is final its tiles go to the workers, and as soon as the
//     source rows of a few rows of the next level are final those rows are shrunk into the next
//     level's ring, where they are tiled and shrunk on in turn. Memory grows with the width.
//  2. A row's slot takes a new row only once nothing reads the old one: no tile of its band
//     waits, and no shrink that reads it waits or runs. The decoder waits for that (the
//     scheduling lives in Pump, under one lock; jobs run outside it).
//  3. Every tile and every row of a shrunk level is computed from finished pixels only and by
//     one job only, so the files are the same bytes whatever the number of threads (threads =
//     1 runs every job on the caller's thread, one at a time). A test compares the result with
//     the plain whole-image method.
//  4. The index is written last. A failed or cancelled cut removes its tile folder; an image
//     that cannot be decoded leaves no folder.
//  5. The progress object and the folder functions are used by the calling thread only.
#include "base/tiles/TilePyramid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <mutex>
#include <thread>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuWString.h"
#include "base/vusys/vuWorkPool.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/tiles/TileIndex.h"

namespace {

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
// Bands of 240 rows a level's ring holds: one being written, the ones before it being tiled
// and shrunk. Levels this short or shorter are held whole.
constexpr int ringBands = 3;

// Cuts one image, streamed: no level is ever held whole (but the last, which is small).
class pyramidCutter_C : private imgRowSink_I {
public:
    // progress: this item's own share of the caller's progress, or null.
    pyramidCutter_C(std::u16string_view tileFolder, const prjTileOptions_S& options, vuProgress_C* progress)
        : folder_(SetFinalSlash(tileFolder, true)), pool_(options.threads), progress_(progress) {
        encoders_.resize(size_t(pool_.Workers()));
        for (auto& e : encoders_) e = std::make_unique<imgJpegEncoder_C>();
    }

    prjTileResult_E Cut(std::u16string_view imagePath, prjTileCutStats_S& stats, std::u16string& error) {
        std::u16string decodeError;
        const bool decoded = imgStreamFile(imagePath, *this, decodeError);
        if (decoded) {
            // The decoder is done; the workers finish the levels below.
            if (!WaitUntilIdle(true)) state_.Fail(u"Cannot cut tiles: the levels were not all written.");
        } else {
            WaitUntilIdle(false);
            std::u16string ignored;  // the decoder's or the writer's failure is the one reported
            if (madeFolder_) DeleteFolder(folder_, ignored);
            if (state_.stop) return Finish(error);
            error = decodeError;
            return prjTileResult_E::Skipped;
        }
        if (!state_.stop) WriteThumbnailAndIndex();
        if (state_.stop) {
            std::u16string ignored;
            DeleteFolder(folder_, ignored);
            return Finish(error);
        }
        stats.width = levels_[0].shape.width;
        stats.height = levels_[0].shape.height;
        stats.levels = int(levels_.size());
        stats.tiles = totalTiles_;
        if (progress_) progress_->Finish();
        return prjTileResult_E::Done;
    }

private:
    // One level while it is cut: its rows in a ring, and how far each kind of work has got.
    struct level_S {
        prjTileLevel_S shape;
        imgImage_C ring;                // ringRows rows of the level's width
        int ringRows = 0;               // a multiple of 240, or the whole height
        int rowsFinal = 0;              // rows [0, rowsFinal) are written
        int nextTileRow = 0;            // rows of tiles handed out
        std::multiset<int> reading;     // first row each running job reads
        std::map<int, int> finished;    // rows a finished shrink wrote beyond rowsFinal: y0 -> y1
        std::unique_ptr<imgShrinker_C> shrinker;  // into the next level; none on the last
        int nextShrinkRow = 0;          // rows of the next level handed out

        imgRowRing_S Ring() const { return imgRowRing_S{const_cast<uint8_t*>(ring.Pixels()), ringRows, ring.Stride()}; }
        // Rows below this are read by nobody any more: their slots may take new rows.
        int FreeBelow(const level_S* next) const {
            int free = std::min(nextTileRow * prjTileEdge, shape.height);
            if (next && nextShrinkRow < next->shape.height) free = std::min(free, shrinker->FirstSourceRow(nextShrinkRow));
            if (!reading.empty()) free = std::min(free, *reading.begin());
            return free;
        }
        bool Done(const level_S* next) const {
            return nextTileRow == shape.rows && (!next || nextShrinkRow == next->shape.height) && reading.empty();
        }
    };
    using job_F = std::function<void(int worker)>;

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

    // --- the decoder's side (the calling thread) ---

    bool Begin(int width, int height) override {
        const std::vector<prjTileLevel_S> shapes = prjExportLevels(width, height);
        totalTiles_ = shapes.back().firstTile + shapes.back().Tiles() - 1;
        levels_.resize(shapes.size());
        for (size_t k = 0; k < shapes.size(); ++k) {
            level_S& l = levels_[k];
            l.shape = shapes[k];
            const bool last = k + 1 == shapes.size();
            l.ringRows = last || l.shape.height <= ringBands * prjTileEdge ? l.shape.height : ringBands * prjTileEdge;
            if (!l.ring.Create(l.shape.width, l.ringRows)) {
                state_.Fail(vuFormat(u"Cannot cut tiles in \"%s\": out of memory for a level of %d x %d.", folder_,
                                     l.shape.width, l.shape.height));
                return false;
            }
            if (!last)
                l.shrinker = std::make_unique<imgShrinker_C>(l.shape.width, l.shape.height, shapes[k + 1].width,
                                                             shapes[k + 1].height);
        }
        std::u16string why;
        if (!CreateFolderIfMissing(folder_, why)) {
            state_.Fail(std::move(why));
            return false;
        }
        if (!vuPath_C(folder_).IsFolder()) {
            state_.Fail(vuFormat(u"Cannot cut tiles into \"%s\": it is not a folder.", folder_));
            return false;
        }
        madeFolder_ = true;
        return true;
    }

    // Waits until row y's slot of level 0 is read by nobody.
    uint8_t* Row(int y) override {
        level_S& l0 = levels_[0];
        std::unique_lock<std::mutex> g(lock_);
        for (;;) {
            if (state_.stop) return nullptr;
            if (y < l0.FreeBelow(levels_.size() > 1 ? &levels_[1] : nullptr) + l0.ringRows) break;
            if (inline_) {
                g.unlock();
                if (!RunOneInline()) {
                    state_.Fail(u"Cannot cut tiles: no work frees the rows to decode.");
                    return nullptr;
                }
                g.lock();
            } else {
                changed_.wait_for(g, std::chrono::milliseconds(20));
                g.unlock();
                Tick();
                g.lock();
            }
        }
        return l0.Ring().Row(y);
    }

    bool Done(int rowsDone) override {
        std::vector<job_F> jobs;
        {
            std::lock_guard<std::mutex> g(lock_);
            levels_[0].rowsFinal = rowsDone;
            Pump(jobs);
        }
        Submit(jobs);
        Tick();
        return !state_.stop;
    }

    // Until no job runs or waits. With complete set, true when every level was finished.
    bool WaitUntilIdle(bool complete) {
        std::unique_lock<std::mutex> g(lock_);
        for (;;) {
            if (inline_) {
                g.unlock();
                const bool ran = RunOneInline();
                g.lock();
                if (ran) continue;
            }
            if (running_ == 0) break;
            changed_.wait_for(g, std::chrono::milliseconds(20));
            g.unlock();
            Tick();
            g.lock();
        }
        if (!complete || state_.stop) return !state_.stop;
        for (size_t k = 0; k < levels_.size(); ++k) {
            if (!levels_[k].Done(k + 1 < levels_.size() ? &levels_[k + 1] : nullptr)) return false;
        }
        return true;
    }

    // --- scheduling (under lock_) ---

    // Hands out every job whose rows are final and whose target rows have room.
    void Pump(std::vector<job_F>& jobs) {
        for (size_t k = 0; k < levels_.size(); ++k) {
            level_S& l = levels_[k];
            while (l.nextTileRow < l.shape.rows &&
                   std::min((l.nextTileRow + 1) * prjTileEdge, l.shape.height) <= l.rowsFinal) {
                AddTileRow(k, l.nextTileRow++, jobs);
            }
            if (k + 1 == levels_.size()) continue;
            level_S& next = levels_[k + 1];
            const level_S* afterNext = k + 2 < levels_.size() ? &levels_[k + 2] : nullptr;
            while (l.nextShrinkRow < next.shape.height) {
                const int y0 = l.nextShrinkRow, y1 = std::min(next.shape.height, y0 + shrinkBandRows);
                if (l.shrinker->LastSourceRow(y1 - 1) >= l.rowsFinal) break;
                if (y1 > next.FreeBelow(afterNext) + next.ringRows) break;
                const int first = l.shrinker->FirstSourceRow(y0);
                l.reading.insert(first);
                l.nextShrinkRow = y1;
                ++running_;
                jobs.push_back([this, k, y0, y1, first](int) {
                    level_S& from = levels_[k];
                    level_S& to = levels_[k + 1];
                    if (!state_.stop) from.shrinker->Rows(from.Ring(), to.Ring(), y0, y1);
                    std::vector<job_F> more;
                    {
                        std::lock_guard<std::mutex> g(lock_);
                        from.reading.erase(from.reading.find(first));
                        to.finished[y0] = y1;
                        for (auto it = to.finished.find(to.rowsFinal); it != to.finished.end();
                             it = to.finished.find(to.rowsFinal)) {
                            to.rowsFinal = it->second;
                            to.finished.erase(it);
                        }
                        Pump(more);
                        --running_;
                    }
                    changed_.notify_all();
                    Submit(more);
                });
            }
        }
    }

    void AddTileRow(size_t k, int row, std::vector<job_F>& jobs) {
        level_S& l = levels_[k];
        const int y = row * prjTileEdge;
        for (int column = 0; column < l.shape.columns; ++column) {
            const int number = l.shape.firstTile + row * l.shape.columns + column;
            const int x = column * prjTileEdge;
            l.reading.insert(y);
            ++running_;
            jobs.push_back([this, k, number, x, y](int worker) {
                level_S& level = levels_[k];
                if (!state_.stop) {
                    imgJpegEncoder_C& encoder = *encoders_[size_t(worker)];
                    std::u16string error;
                    // A band of 240 rows never wraps in the ring: the ring is a whole number
                    // of bands, or the whole level.
                    const int slot = y % level.ringRows;
                    const int rows = std::min(prjTileEdge, level.shape.height - y);
                    const imgImageView_S tile = level.ring.View(x, slot, x + prjTileEdge, slot + rows);
                    const std::u16string path = vuFormat(u"%simage_%d.jpg", folder_, number);
                    if (!encoder.Encode(tile, error) || !imgWriteFileBytes(path, encoder.Data(), encoder.Size(), error))
                        state_.Fail(vuFormat(u"Cannot write tile \"%s\": %s", path, error));
                    ++state_.tilesDone;
                }
                std::vector<job_F> more;
                {
                    std::lock_guard<std::mutex> g(lock_);
                    level.reading.erase(level.reading.find(y));
                    Pump(more);
                    --running_;
                }
                changed_.notify_all();
                Submit(more);
            });
        }
    }

    // --- running jobs (never under lock_) ---

    void Submit(std::vector<job_F>& jobs) {
        if (inline_) {
            std::lock_guard<std::mutex> g(lock_);
            for (job_F& job : jobs) inlineQueue_.push_back(std::move(job));
        } else {
            for (job_F& job : jobs) pool_.Submit(std::move(job));
        }
        jobs.clear();
    }

    // One thread: jobs wait in a queue and run on the calling thread, one at a time, so a
    // job that hands out more never runs them inside itself.
    bool RunOneInline() {
        job_F job;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (inlineQueue_.empty()) return false;
            job = std::move(inlineQueue_.front());
            inlineQueue_.pop_front();
        }
        job(0);
        return true;
    }

    void WriteThumbnailAndIndex() {
        const level_S& last = levels_.back();
        const imgImageView_S whole = last.ring.View();
        int w = 0, h = 0;
        prjThumbnailSize(whole.width, whole.height, w, h);
        imgImage_C thumbnail;
        imgImageView_S view = whole;
        if (w != whole.width || h != whole.height) {
            if (!imgShrink(whole, w, h, thumbnail)) {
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
        index.width = levels_[0].shape.width;
        index.height = levels_[0].shape.height;
        if (!prjWriteTileIndex(folder_, index, error)) state_.Fail(error);
    }

    vuWString_C folder_;  // with its final "/"
    vuWorkPool_C pool_;
    const bool inline_ = pool_.Workers() == 1;
    vuProgress_C* progress_;  // not owned; null: no reporting
    std::vector<std::unique_ptr<imgJpegEncoder_C>> encoders_;  // one per worker
    cutState_S state_;
    int totalTiles_ = 0;
    std::mutex lock_;                 // guards the levels' bookkeeping, running_, inlineQueue_
    std::condition_variable changed_;
    std::vector<level_S> levels_;     // set when the decoder knows the size
    int running_ = 0;                 // jobs handed out and not finished
    std::deque<job_F> inlineQueue_;   // one thread: jobs waiting to run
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
    // Only tiles that exist are opened: a hostile index with tile size 1 would otherwise ask
    // for millions of missing files.
    const int64_t cells = int64_t(level0.columns) * level0.rows;
    const std::vector<int> tiles = presentTiles(tileFolder, cells);
    if (options.needEveryTile && int64_t(tiles.size()) != cells) {
        int missing = 1;  // the first number not present
        for (size_t i = 0; i < tiles.size() && tiles[i] == missing; ++i) ++missing;
        error = vuFormat(u"Cannot rebuild \"%s\" from its map tiles: %lld of its %lld tiles are missing (the first is "
                         u"\"image_%d.jpg\" in \"%s\").",
                         outFile, (long long)(cells - int64_t(tiles.size())), (long long)cells, missing, tileFolder);
        return prjTileResult_E::Skipped;
    }
    vuWorkPool_C pool(options.threads);
    prjTileRebuild_C rebuild(index, pool, options.needEveryTile);
    if (!rebuild.Begin(outFile, error)) return prjTileResult_E::Failed;
    const vuWString_C folder = SetFinalSlash(tileFolder, true);
    {
        vuProgressShare_C share(progress, 500);
        if (share.Get()) share.Get()->SetTotal(int64_t(tiles.size()) + 1);
        for (const int number : tiles) {
            if (progress && progress->IsCancelled()) {
                rebuild.Cancel();  // the tiles handed in are dropped too
                break;
            }
            rebuild.AddTileFile(number, vuFormat(u"%simage_%d.jpg", folder, number));
            if (share.Get()) share.Get()->Advance();
        }
    }
    vuProgressShare_C share(progress, 500);
    return rebuild.Finish(outFile, format, share.Get(), error);
}

}  // namespace

// --- one image rebuilt from its level-0 tiles -----------------------------------------------

prjTileRebuild_C::prjTileRebuild_C(const prjTileIndex_S& index, vuWorkPool_C& pool, bool needEveryTile)
    : index_(index), level0_(prjTileLevel(index.width, index.height, index.tileSize, 0, 1)), pool_(pool),
      needEveryTile_(needEveryTile) {}

prjTileRebuild_C::~prjTileRebuild_C() { pool_.Wait(); }

bool prjTileRebuild_C::Begin(std::u16string_view outFile, std::u16string& error) {
    if (!image_.Create(index_.width, index_.height)) {
        error = vuFormat(u"Cannot rebuild \"%s\": out of memory for %d x %d.", outFile, index_.width, index_.height);
        return false;
    }
    covered_.assign(size_t(level0_.columns) * size_t(level0_.rows), 0);
    return true;
}

void prjTileRebuild_C::AddTile(int number, std::vector<uint8_t> bytes) { Add(number, std::move(bytes), {}); }

void prjTileRebuild_C::AddTileFile(int number, std::u16string path) { Add(number, {}, std::move(path)); }

void prjTileRebuild_C::Add(int number, std::vector<uint8_t> bytes, std::u16string path) {
    if (image_.IsEmpty() || cancelled_ || number < 1 || size_t(number) > covered_.size()) return;
    covered_[size_t(number - 1)] = 1;
    const size_t weight = bytes.size() + 1;
    {
        // Bounded memory: the bytes of tiles waiting for a worker stay under a limit.
        std::unique_lock<std::mutex> g(lock_);
        drained_.wait(g, [&] { return waitingBytes_ == 0 || waitingBytes_ + weight <= maxWaitingBytes; });
        waitingBytes_ += weight;
    }
    pool_.Submit([this, number, weight, bytes = std::move(bytes), path = std::move(path)](int) mutable {
        if (!cancelled_) PasteTile(number, bytes, path);
        std::vector<uint8_t>().swap(bytes);
        {
            std::lock_guard<std::mutex> g(lock_);
            waitingBytes_ -= weight;
        }
        drained_.notify_all();
    });
}

void prjTileRebuild_C::PasteTile(int number, std::vector<uint8_t>& bytes, const std::u16string& path) {
    const int tile = index_.tileSize;
    const int column = (number - 1) % level0_.columns, row = (number - 1) / level0_.columns;
    const int x0 = column * tile, y0 = row * tile;
    const int cellWidth = std::min(tile, image_.Width() - x0), rows = std::min(tile, image_.Height() - y0);
    imgImage_C piece;
    std::u16string ignored;
    // A tile that cannot be read or decoded leaves its cell white, as a missing one does; so
    // does the part of a cell that a small tile leaves free. A tile larger than its cell, which
    // only a hostile archive holds, is cut to it.
    bool decoded = false;
    if (!path.empty()) decoded = imgLoadFile(path, piece, ignored, {}, int64_t(tile) * tile);
    else decoded = imgDecodeMemory(bytes.data(), bytes.size(), piece, ignored, {}, int64_t(tile) * tile);
    std::vector<uint8_t>().swap(bytes);
    ++decoded_;
    if (!decoded) {
        int none = 0;
        unreadable_.compare_exchange_strong(none, number);
    }
    if (!decoded || piece.Width() < cellWidth || piece.Height() < rows)
        for (int y = y0; y < y0 + rows; ++y) std::memset(image_.Row(y) + size_t(x0) * 3, 255, size_t(cellWidth) * 3);
    if (decoded) imgPaste(piece.View(0, 0, cellWidth, rows), image_, x0, y0);
}

void prjTileRebuild_C::FillMissing(int y0, int y1) {
    const int tile = index_.tileSize;
    for (int row = y0 / tile; row < level0_.rows && row * tile < y1; ++row) {
        const int top = std::max(y0, row * tile), bottom = std::min({y1, (row + 1) * tile, image_.Height()});
        // Runs of cells no tile covers, filled a run at a time.
        for (int c = 0; c < level0_.columns;) {
            if (covered_[size_t(row) * size_t(level0_.columns) + size_t(c)]) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < level0_.columns && !covered_[size_t(row) * size_t(level0_.columns) + size_t(end)]) ++end;
            const int x0 = c * tile, x1 = int(std::min<int64_t>(int64_t(end) * tile, image_.Width()));
            for (int y = top; y < bottom; ++y) std::memset(image_.Row(y) + size_t(x0) * 3, 255, size_t(x1 - x0) * 3);
            c = end;
        }
    }
}

prjTileResult_E prjTileRebuild_C::Finish(std::u16string_view outFile, imgFormat_E format, vuProgress_C* progress,
                                         std::u16string& error) {
    // First of all: the tiles still waiting for a worker are dropped, not decoded.
    if (progress && progress->IsCancelled()) Cancel();
    vuProgressEnd_C end(progress);
    if (progress) progress->SetTotal(1000);
    const auto cancelled = [&] {
        if (!cancelled_ && !(progress && progress->IsCancelled())) return false;
        error = u"Rebuilding images from tiles was cancelled.";
        return true;
    };
    pool_.Wait([&] {
        if (progress && progress->IsCancelled()) Cancel();
    });
    if (image_.IsEmpty()) {
        error = vuFormat(u"Cannot rebuild \"%s\": no image was begun.", outFile);
        return prjTileResult_E::Failed;
    }
    if (cancelled()) return prjTileResult_E::Cancelled;
    if (needEveryTile_ && unreadable_ != 0) {
        image_.Clear();
        error = vuFormat(u"Cannot rebuild \"%s\" from its map tiles: tile %d cannot be read as a picture.", outFile,
                         int(unreadable_));
        return prjTileResult_E::Skipped;
    }
    std::u16string why;
    if (format != imgFormat_E::Jpeg) {
        FillMissing(0, image_.Height());
        std::vector<uint8_t> bytes;
        if (!imgEncodeMemory(image_.View(), format, bytes, why)) {
            error = vuFormat(u"Cannot write image \"%s\": %s.", outFile, why);
            return prjTileResult_E::Failed;
        }
        image_.Clear();
        // The durable writer replaces an existing picture only by a whole new one.
        if (!vuWriteFileDurably(outFile, bytes.data(), bytes.size(), error)) return prjTileResult_E::Failed;
    } else {
        // The JPEG goes to the durable writer piece by piece as its bands are joined; the old
        // file, if any, is replaced only once the new one is whole.
        vuDurableFile_C file;
        bool fileFailed = !file.Open(outFile);
        const bool encoded = !fileFailed && imgEncodeJpegInBands(
            image_.View(), pool_,
            [&](const uint8_t* data, size_t size) {
                if (!data) {
                    file.Abandon();
                    fileFailed = !file.Open(outFile);
                } else {
                    fileFailed = !file.Write(data, size);
                }
                return !fileFailed;
            },
            why, [this](int y0, int y1) { FillMissing(y0, y1); },
            [&](int done, int total) {
                if (progress) progress->SetFraction(done, total);
                return !(progress && progress->IsCancelled());
            });
        if (cancelled()) return prjTileResult_E::Cancelled;
        if (fileFailed) {
            error = file.ErrorText();
            return prjTileResult_E::Failed;
        }
        if (!encoded) {
            error = vuFormat(u"Cannot write image \"%s\": %s.", outFile, why);
            return prjTileResult_E::Failed;
        }
        image_.Clear();
        if (!file.Commit()) {
            error = file.ErrorText();
            return prjTileResult_E::Failed;
        }
    }
    if (progress) progress->Finish();
    return prjTileResult_E::Done;
}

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

bool ExportTilePyramid(std::u16string_view projectFolder, const prjTileOptions_S& options, std::u16string& error) {
    vuProgressEnd_C end(options.progress);
    const vuWString_C images = JoinPath(projectFolder, u"image", true);
    const vuWString_C grid = JoinPath(projectFolder, u"imagegrid", false);
    if (GetFolderContent(grid) != folderContentNone && !DeleteFolder(grid, error)) return false;
    if (!CreateFolderIfMissing(grid, error)) return false;
    if (!vuPath_C(grid).IsFolder()) {
        error = vuFormat(u"Cannot cut tiles into \"%s\": it is not a folder.", grid);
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
        if (imgFormatOfFileName(files.GetName(i)) == imgFormat_E::Unknown) continue;
        const vuWString_C name = files.GetName(i);
        prjTileCutStats_S stats;
        std::u16string why;
        const prjTileResult_E r = cutOne(JoinPath(images, name, false), vuFormat(u"%s/%s", grid, name), options,
                                         item.Get(), stats, why);
        if (r == prjTileResult_E::Failed || r == prjTileResult_E::Cancelled) {
            std::u16string ignored;  // the cut's failure is the one reported
            DeleteFolder(grid, ignored);
            error = why;
            return false;
        }
    }
    if (options.progress) options.progress->Finish();
    return true;
}

bool RebuildImagesFromTiles(std::u16string_view projectFolder, const prjTileOptions_S& options, std::u16string& error) {
    vuProgressEnd_C end(options.progress);
    if (!vuPath_C(JoinPath(projectFolder, u"imagegrid", false)).IsFolder()) return true;
    const vuWString_C grid = JoinPath(projectFolder, u"imagegrid", true);
    const vuWString_C images = JoinPath(projectFolder, u"image", true);
    if (!CreateFolderIfMissing(images, error)) return false;
    if (!vuPath_C(images).IsFolder()) {
        error = vuFormat(u"Cannot rebuild images into \"%s\": it is not a folder.", images);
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
        const imgFormat_E format = imgFormatOfFileName(folders.GetName(i));
        if (format == imgFormat_E::Unknown) continue;
        const vuWString_C name = folders.GetName(i);
        int width = 0, height = 0;
        std::u16string why;
        const prjTileResult_E r = rebuildOne(JoinPath(grid, name, false), JoinPath(images, name, false), format, options,
                                             item.Get(), width, height, why);
        if (r == prjTileResult_E::Failed || r == prjTileResult_E::Cancelled) {
            error = why;
            return false;
        }
    }
    if (options.progress) options.progress->Finish();
    return true;
}
