#include "app/desktop/mapview/mapRaster.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuChunk.h"
#include "base/vusys/vuWString.h"

namespace {

std::atomic<uint64_t> nextRasterId{1};
std::atomic<bool> failThreadStarts{false};  // the thread-start seam

// Starts work on a thread kept in threads; false when the system gives no thread (a thread
// that cannot start would otherwise end the program).
template <typename F>
bool startJoinable(std::vector<std::thread>& threads, F work) {
    if (failThreadStarts.load()) return false;
    try {
        threads.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Zoomed-space coordinate of level pixel x (rule 3).
int toZoomed(long long x, long long levelSide, long long zoomedSide) {
    if (levelSide <= 0) return 0;
    return static_cast<int>(x * zoomedSide / levelSide);
}

long long zoomedSide(int imageSide, int zoom) { return static_cast<long long>(imageSide) * zoom / 100; }

// Level pixels per display tile side at a zoom (rule 4): tileEdge at or below 100 % of the
// level, fewer above so that a tile stays about tileEdge on the screen.
int sourceEdge(int zoom, int level) {
    const double scale = zoom / 100.0 * static_cast<double>(1LL << level);
    if (scale <= 1.0) return mapRaster_C::tileEdge;
    return std::max(1, static_cast<int>(std::ceil(mapRaster_C::tileEdge / scale)));
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::shared_ptr<mapRaster_C> mapRaster_C::Load(std::u16string_view path, std::u16string& error) {
    imgImage_C image;
    if (!imgLoadFile(path, image, error)) return nullptr;
    auto raster = FromImage(std::move(image));
    if (!raster) error = u"Not enough memory for the map image.";
    return raster;
}

std::shared_ptr<mapRaster_C> mapRaster_C::FromImage(imgImage_C&& image, int threads, const std::atomic<bool>* cancel) {
    if (image.IsEmpty()) return nullptr;
    std::shared_ptr<mapRaster_C> r(new mapRaster_C);
    r->width_ = image.Width();
    r->height_ = image.Height();
    r->levels_.push_back(std::move(image));
    if (!r->addLevels(threads, cancel)) return nullptr;
    return r;
}

std::shared_ptr<mapRaster_C> mapRaster_C::FromReduced(imgImage_C&& image, int firstLevel, int width, int height) {
    if (image.IsEmpty() || firstLevel < 0 || firstLevel > 30) return nullptr;
    // Halving with sides rounded up k times is ceil(side / 2^k).
    if (image.Width() != levelSide(width, firstLevel) || image.Height() != levelSide(height, firstLevel)) return nullptr;
    std::shared_ptr<mapRaster_C> r(new mapRaster_C);
    r->width_ = width;
    r->height_ = height;
    r->first_ = firstLevel;
    r->levels_.push_back(std::move(image));
    // A picture of an eighth's size shrinks in a few milliseconds: starting threads for it
    // would cost more than it saves on a busy machine.
    if (!r->addLevels(1, nullptr)) return nullptr;
    return r;
}

int mapRaster_C::levelCountFor(int width, int height) {
    int n = 1;
    while (levelSide(width, n - 1) > minLevelSide || levelSide(height, n - 1) > minLevelSide) ++n;
    return n;
}

std::shared_ptr<mapRaster_C> mapRaster_C::fromLevels(std::vector<imgImage_C>&& levels) {
    if (levels.empty() || levels.front().IsEmpty()) return nullptr;
    std::shared_ptr<mapRaster_C> r(new mapRaster_C);
    r->width_ = levels.front().Width();
    r->height_ = levels.front().Height();
    r->levels_ = std::move(levels);
    r->id_ = nextRasterId.fetch_add(1);
    return r;
}

bool mapRaster_C::addLevels(int threads, const std::atomic<bool>* cancel) {
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    id_ = nextRasterId.fetch_add(1);
    for (;;) {
        if (cancel && cancel->load()) return false;
        const imgImage_C& prev = levels_.back();
        if (prev.Width() <= minLevelSide && prev.Height() <= minLevelSide) break;
        const int w = (prev.Width() + 1) / 2, h = (prev.Height() + 1) / 2;
        imgImage_C next;
        if (!next.Create(w, h)) return false;
        const imgShrinker_C shrinker(prev.Width(), prev.Height(), w, h);
        // Bands of rows on several threads: each target row depends on its source rows only.
        const int bands = std::min(threads, std::max(1, h / 64));
        std::vector<std::thread> workers;
        int band = 1;  // bands from here on have no thread: this one makes them
        for (; band < bands; ++band) {
            auto work = [&, b = band] { shrinker.Rows(prev.View(), next, h * b / bands, h * (b + 1) / bands); };
            if (!startJoinable(workers, work)) break;
        }
        shrinker.Rows(prev.View(), next, 0, h / bands);
        for (; band < bands; ++band) shrinker.Rows(prev.View(), next, h * band / bands, h * (band + 1) / bands);
        for (std::thread& t : workers) t.join();
        levels_.push_back(std::move(next));
    }
    return true;
}

size_t mapRaster_C::SizeBytes() const {
    size_t n = 0;
    for (const imgImage_C& l : levels_) n += l.SizeBytes();
    return n;
}

int mapRaster_C::LevelForZoom(int zoom) const {
    int k = first_;
    while (k + 1 < LevelCount() && (static_cast<long long>(zoom) << (k + 1)) <= 100) ++k;
    return k;
}

size_t mapTileKeyHash_S::operator()(const mapTileKey_S& k) const {
    uint64_t h = k.raster * 0x9E3779B97F4A7C15ull;
    for (int v : {k.zoom, k.level, k.tx, k.ty}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

mvPoint_S mapZoomedOrigin(int cx, int cy, int zoom, int clientWidth, int clientHeight) {
    return {static_cast<int>(static_cast<long long>(cx) * zoom / 100) - clientWidth / 2,
            static_cast<int>(static_cast<long long>(cy) * zoom / 100) - clientHeight / 2};
}

std::vector<mapTileDraw_S> mapVisibleTiles(const mapRaster_C& raster, int zoom, mvPoint_S origin,
                                           const mvRect_S& dirty) {
    std::vector<mapTileDraw_S> out;
    if (zoom <= 0 || dirty.IsEmpty()) return out;
    const int k = raster.LevelForZoom(zoom);
    const imgImage_C& level = raster.Level(k);
    const long long zw = zoomedSide(raster.Width(), zoom), zh = zoomedSide(raster.Height(), zoom);
    const int lw = level.Width(), lh = level.Height();
    const int edge = sourceEdge(zoom, k);
    // The level pixels that the dirty rectangle covers, widened to whole tiles.
    const mvRect_S z = dirty.Offset(origin.x, origin.y);
    auto toLevel = [](long long v, long long zoomedSide, long long levelSide) {
        return zoomedSide <= 0 ? 0LL : v * levelSide / zoomedSide;
    };
    const int tx0 = std::max(0, floorDiv(static_cast<int>(toLevel(z.left, zw, lw)), edge) - 1);
    const int ty0 = std::max(0, floorDiv(static_cast<int>(toLevel(z.top, zh, lh)), edge) - 1);
    const int tx1 = std::min((lw - 1) / edge, floorDiv(static_cast<int>(toLevel(z.right, zw, lw)), edge) + 1);
    const int ty1 = std::min((lh - 1) / edge, floorDiv(static_cast<int>(toLevel(z.bottom, zh, lh)), edge) + 1);
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            mapTileDraw_S t;
            t.key = {raster.Id(), zoom, k, tx, ty};
            t.source = {tx * edge, ty * edge, std::min(lw, (tx + 1) * edge), std::min(lh, (ty + 1) * edge)};
            t.dest = {toZoomed(t.source.left, lw, zw) - origin.x, toZoomed(t.source.top, lh, zh) - origin.y,
                      toZoomed(t.source.right, lw, zw) - origin.x, toZoomed(t.source.bottom, lh, zh) - origin.y};
            const bool meets = t.dest.left < dirty.right && t.dest.right > dirty.left && t.dest.top < dirty.bottom &&
                               t.dest.bottom > dirty.top;
            if (meets && !t.dest.IsEmpty()) out.push_back(t);
        }
    }
    return out;
}

bool mapScaleBilinear(const imgImageView_S& src, int width, int height, imgImage_C& out) {
    if (!src.pixels || src.width <= 0 || src.height <= 0 || !out.Create(width, height)) return false;
    // Source coordinate of each target column: pixel centres aligned, held inside the source.
    std::vector<int> x0(static_cast<size_t>(width)), x1(static_cast<size_t>(width));
    std::vector<uint32_t> wx(static_cast<size_t>(width));  // weight of x1, 0..256
    for (int x = 0; x < width; ++x) {
        double sx = (x + 0.5) * src.width / width - 0.5;
        sx = std::clamp(sx, 0.0, static_cast<double>(src.width - 1));
        const int i = static_cast<int>(sx);
        x0[static_cast<size_t>(x)] = i;
        x1[static_cast<size_t>(x)] = std::min(i + 1, src.width - 1);
        wx[static_cast<size_t>(x)] = static_cast<uint32_t>((sx - i) * 256.0 + 0.5);
    }
    // A source row blended across to the target's width (weights 256 times the value), made
    // once for all the target rows that read it: an enlargement reads each row many times.
    const size_t samples = size_t(width) * 3;
    std::vector<uint32_t> upper(samples), lower(samples);
    int upperRow = -1, lowerRow = -1;
    const auto across = [&](int row, std::vector<uint32_t>& to) {
        const uint8_t* r = src.Row(row);
        for (size_t x = 0; x < size_t(width); ++x) {
            const size_t a = size_t(x0[x]) * 3, b = size_t(x1[x]) * 3;
            const uint32_t w1 = wx[x], w0 = 256 - w1;
            for (size_t c = 0; c < 3; ++c) to[x * 3 + c] = r[a + c] * w0 + r[b + c] * w1;
        }
    };
    for (int y = 0; y < height; ++y) {
        double sy = (y + 0.5) * src.height / height - 0.5;
        sy = std::clamp(sy, 0.0, static_cast<double>(src.height - 1));
        const int j = static_cast<int>(sy), j1 = std::min(j + 1, src.height - 1);
        const uint32_t wy = static_cast<uint32_t>((sy - j) * 256.0 + 0.5), wy0 = 256 - wy;
        if (upperRow != j) {
            if (lowerRow == j) {
                upper.swap(lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(j, upper);
                upperRow = j;
            }
        }
        if (lowerRow != j1) {
            across(j1, lower);
            lowerRow = j1;
        }
        uint8_t* o = out.Row(y);
        for (size_t i = 0; i < samples; ++i) o[i] = static_cast<uint8_t>((upper[i] * wy0 + lower[i] * wy + 32768) >> 16);
    }
    return true;
}

bool mapRenderTile(const mapRaster_C& raster, const mapTileDraw_S& tile, imgImage_C& out) {
    const imgImage_C& level = raster.Level(tile.key.level);
    const imgImageView_S src = level.View(tile.source.left, tile.source.top, tile.source.right, tile.source.bottom);
    const int w = tile.dest.Width(), h = tile.dest.Height();
    if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return false;
    if (w == src.width && h == src.height) return imgCrop(src, out);
    if (w <= src.width && h <= src.height) return imgShrink(src, w, h, out);
    return mapScaleBilinear(src, w, h, out);
}

mapTileBitmap_V* mapTileCache_C::Get(const mapRaster_C& raster, const mapTileDraw_S& tile, mapTileFactory_V& factory) {
    auto found = index_.find(tile.key);
    if (found != index_.end()) {
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->bitmap.get();
    }
    ++misses_;
    if (!mapRenderTile(raster, tile, scratch_)) return nullptr;
    std::unique_ptr<mapTileBitmap_V> bitmap = factory.Make(scratch_);
    if (!bitmap) return nullptr;
    const size_t bytes = bitmap->SizeBytes();
    lru_.push_front(entry_S{tile.key, std::move(bitmap), bytes});
    index_[tile.key] = lru_.begin();
    bytes_ += bytes;
    trim();
    return lru_.front().bitmap.get();
}

void mapTileCache_C::trim() {
    // The newest tile stays even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1) {
        entry_S& last = lru_.back();
        bytes_ -= last.bytes;
        index_.erase(last.key);
        lru_.pop_back();
    }
}

void mapTileCache_C::Clear() {
    index_.clear();
    lru_.clear();
    bytes_ = 0;
}

void mapTileCache_C::DropRaster(uint64_t rasterId) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->key.raster == rasterId) {
            bytes_ -= it->bytes;
            index_.erase(it->key);
            it = lru_.erase(it);
        } else {
            ++it;
        }
    }
}

void mapTileCache_C::SetBudget(size_t bytes) {
    budget_ = bytes;
    trim();
}

mapTileCache_C& mapTileCache_C::Shared() {
    static mapTileCache_C cache;
    return cache;
}

int mapRaster_C::LevelForSize(int width, int height) const {
    int k = LevelCount() - 1;
    while (k > first_ && (Level(k).Width() < width || Level(k).Height() < height)) --k;
    return k;
}

mapPieceSource_S mapPieceSourceFor(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part) {
    mapPieceSource_S s;
    s.level = raster.LevelForSize(box.Width(), box.Height());
    const imgImage_C& level = raster.Level(s.level);
    const double sx = double(level.Width()) / box.Width(), sy = double(level.Height()) / box.Height();
    const int x0 = int((part.left - box.left) * sx), y0 = int((part.top - box.top) * sy);
    s.source = {x0, y0, std::max(x0 + 1, int((part.right - box.left) * sx)),
                std::max(y0 + 1, int((part.bottom - box.top) * sy))};
    return s;
}

bool mapRenderPiece(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part, imgImage_C& out) {
    if (box.IsEmpty() || part.IsEmpty()) return false;
    const mapPieceSource_S s = mapPieceSourceFor(raster, box, part);
    const imgImageView_S src = raster.Level(s.level).View(s.source.left, s.source.top, s.source.right, s.source.bottom);
    const int w = part.Width(), h = part.Height();
    return (w <= src.width && h <= src.height) ? imgShrink(src, w, h, out) : mapScaleBilinear(src, w, h, out);
}

bool mapFitPicture(const mapRaster_C& raster, int width, int height, imgImage_C& out) {
    if (width < 1 || height < 1) return false;
    const imgImageView_S src = raster.Level(raster.LevelForSize(width, height)).View();
    return (width <= src.width && height <= src.height) ? imgShrink(src, width, height, out)
                                                        : mapScaleBilinear(src, width, height, out);
}

// ---------------------------------------------------------------- the two-step load

namespace {

std::atomic<mapRasterLoader_C::trace_F> loadTrace{nullptr};
std::atomic<int> runningLoaderThreads{0};

void traceMark(const char* mark) {
    if (const mapRasterLoader_C::trace_F trace = loadTrace.load(std::memory_order_relaxed)) trace(mark);
}

// Fills a picture of its own, stopping as soon as either flag is set.
class stoppableSink_C : public imgRowSink_I {
public:
    stoppableSink_C(imgImage_C& out, const std::atomic<bool>& stop, const std::atomic<bool>& alsoStop)
        : out_(out), stop_(stop), alsoStop_(alsoStop) {}
    bool Begin(int width, int height) override {
        traceMark("reduced:header");
        return out_.Create(width, height);
    }
    uint8_t* Row(int y) override { return stopped() ? nullptr : out_.Row(y); }
    bool Done(int rowsDone) override {
        if (rowsDone == out_.Height()) traceMark("reduced:rows");
        return !stopped();
    }
    bool Cancelled() override { return stopped(); }

private:
    bool stopped() const { return stop_.load(std::memory_order_relaxed) || alsoStop_.load(std::memory_order_relaxed); }
    imgImage_C& out_;
    const std::atomic<bool>& stop_;
    const std::atomic<bool>& alsoStop_;
};

}  // namespace

// The whole decode with its levels made while it runs: the decoder fills level 0 and says how
// far it got; a thread of the sink's own shrinks the rows of each level as soon as the rows
// they read are final, and in the time it waits has the system back the lower part of level 0
// with memory (page faults the decoder then does not meet). The levels are done shortly after
// the last row; they are the bytes of FromImage (a level's rows may be made in any bands).
class mapRasterLoader_C::wholeSink_C : public imgRowSink_I {
public:
    explicit wholeSink_C(const std::atomic<bool>& cancel) : cancel_(cancel) {}
    ~wholeSink_C() override { stop(); }

    bool Begin(int width, int height) override {
        traceMark("whole:header");
        const int count = mapRaster_C::levelCountFor(width, height);
        levels_.resize(size_t(count));
        for (int k = 0; k < count; ++k) {
            const int w = mapRaster_C::levelSide(width, k), h = mapRaster_C::levelSide(height, k);
            if (!levels_[size_t(k)].Create(w, h)) return false;
            if (k > 0) shrinkers_.emplace_back(levels_[size_t(k) - 1].Width(), levels_[size_t(k) - 1].Height(), w, h);
        }
        // Without a thread of its own the levels are made once the rows are in (Finish).
        std::vector<std::thread> started;
        if (startJoinable(started, [this] { makeLevels(); })) thread_ = std::move(started.front());
        return true;
    }
    uint8_t* Row(int y) override { return cancel_.load(std::memory_order_relaxed) ? nullptr : levels_[0].Row(y); }
    bool Cancelled() override { return cancel_.load(std::memory_order_relaxed); }
    bool Done(int rowsDone) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            rowsDone_ = rowsDone;
        }
        wake_.notify_one();
        if (rowsDone == levels_[0].Height()) traceMark("whole:rows");
        return !cancel_.load(std::memory_order_relaxed);
    }
    // The levels once the last row is in (none when the decode stopped or failed).
    std::vector<imgImage_C> Finish(bool decoded) {
        if (!decoded) stop();
        if (thread_.joinable()) thread_.join();
        else if (decoded && !levels_.empty()) makeLevels();
        if (!decoded || cancel_.load()) return {};
        return std::move(levels_);
    }

private:
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void makeLevels() {
        const int count = int(levels_.size());
        std::vector<int> done(size_t(count), 0);  // rows made of each level
        const imgImage_C& top = levels_[0];
        int backed = 0;  // level 0's rows above this have memory (written or prefaulted)
        constexpr int prefaultRows = 64;
        for (;;) {
            int source = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (stopped_ || cancel_.load()) return;
                source = rowsDone_;
            }
            done[0] = source;
            bool progressed = false;
            for (int k = 1; k < count; ++k) {
                const imgShrinker_C& shrinker = shrinkers_[size_t(k) - 1];
                const int height = levels_[size_t(k)].Height();
                int y = done[size_t(k)];
                while (y < height && shrinker.LastSourceRow(y) < done[size_t(k) - 1]) ++y;
                if (y > done[size_t(k)]) {
                    shrinker.Rows(levels_[size_t(k) - 1].View(), levels_[size_t(k)], done[size_t(k)], y);
                    done[size_t(k)] = y;
                    progressed = true;
                }
            }
            if (done[size_t(count) - 1] == levels_.back().Height()) {
                traceMark("whole:shrunk");
                return;
            }
            if (progressed) continue;
            if (backed < top.Height()) {
                // Ahead of the decoder, which finds memory there; the rows it is on are its own.
                const int from = std::max(backed, source + 16);
                const int to = std::min(top.Height(), from + prefaultRows);
                if (from < to) vuPrefault(levels_[0].Row(from), top.Stride() * size_t(to - from));
                backed = to;
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopped_ || rowsDone_ != source; });
        }
    }

    const std::atomic<bool>& cancel_;
    std::vector<imgImage_C> levels_;
    std::vector<imgShrinker_C> shrinkers_;  // level k from level k - 1: shrinkers_[k - 1]
    std::mutex mutex_;
    std::condition_variable wake_;
    int rowsDone_ = 0;      // level 0's final rows
    bool stopped_ = false;
    std::thread thread_;
};

// What the loader's threads share with it. The threads keep it alive: a cancelled load may
// end after its loader (rule 2).
struct mapRasterLoader_C::shared_S {
    shared_S(std::u16string p, int w, int h, post_F po, deliver_F d)
        : path(std::move(p)), width(w), height(h), post(std::move(po)), deliver(std::move(d)) {}
    const std::u16string path;
    const int width, height;
    std::atomic<bool> cancel{false};
    std::atomic<bool> wholeDone{false};  // the reduced decode stops when the whole one is done
    std::mutex mutex;                    // guards what follows
    std::condition_variable changed;     // a thread ended
    post_F post;                         // dropped by the loader's end, on the caller's thread
    deliver_F deliver;
    int running = 0;                     // threads of this load still running
    bool reducedRunning = false;         // the whole step waits for the reduced one's post
};

namespace {

// Starts work on a detached thread; false when the system gives no thread (rule 4).
bool startDetached(std::function<void()> work) {
    if (failThreadStarts.load()) return false;
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

mapRasterLoader_C::mapRasterLoader_C(std::u16string path, int width, int height, post_F post, deliver_F deliver)
    : state_(std::make_shared<shared_S>(std::move(path), width, height, std::move(post), std::move(deliver))) {
    const std::shared_ptr<shared_S> s = state_;
    // Counted before they start, so that the count never misses a thread that runs.
    auto begin = [](shared_S& st, bool isReduced) {
        std::lock_guard<std::mutex> lock(st.mutex);
        ++st.running;
        if (isReduced) st.reducedRunning = true;
        runningLoaderThreads.fetch_add(1);
    };
    auto undo = [](shared_S& st, bool isReduced) {
        std::lock_guard<std::mutex> lock(st.mutex);
        --st.running;
        if (isReduced) st.reducedRunning = false;
        runningLoaderThreads.fetch_sub(1);
    };
    // The reduced decode first, its picture being the one awaited.
    begin(*s, true);
    if (!startDetached([s] { reduced(s); })) undo(*s, true);
    begin(*s, false);
    started_ = startDetached([s] { run(s); });
    if (!started_) {
        undo(*s, false);
        Cancel();
    }
}

mapRasterLoader_C::~mapRasterLoader_C() {
    Cancel();
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::milliseconds(endWaitMs), [this] { return state_->running == 0; });
    // The functions may hold what belongs to the caller's thread: they go here, not on a
    // thread that ends later. No thread calls them any more (rule 3).
    post_F post = std::move(state_->post);
    deliver_F deliver = std::move(state_->deliver);
    lock.unlock();
}

void mapRasterLoader_C::Cancel() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->cancel.store(true);
}

int mapRasterLoader_C::RunningThreads() { return runningLoaderThreads.load(); }

void mapRasterLoader_C::SetThreadStartFault(bool fail) { failThreadStarts.store(fail); }

void mapRasterLoader_C::SetTrace(trace_F trace) { loadTrace.store(trace); }

void mapRasterLoader_C::hand(shared_S& s, step_S step) {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.cancel.load()) return;
    traceMark(step.whole ? "whole:levels" : "reduced:levels");
    const bool whole = step.whole;
    s.post([deliver = s.deliver, step = std::move(step)] {
        traceMark(step.whole ? "whole:delivered" : "reduced:delivered");
        deliver(step);
    });
    traceMark(whole ? "whole:posted" : "reduced:posted");
}

namespace {

// Counts a thread of a load out when it ends, whichever way.
struct threadEnd_S {
    std::function<void()> atEnd;
    ~threadEnd_S() { atEnd(); }
};

}  // namespace

void mapRasterLoader_C::run(const std::shared_ptr<shared_S>& s) {
    threadEnd_S end{[&s] {
        std::lock_guard<std::mutex> lock(s->mutex);
        --s->running;
        runningLoaderThreads.fetch_sub(1);
        s->changed.notify_all();
    }};
    traceMark("start");
    // Both decoders read the file as they go: no copy of it is held.
    std::u16string error;
    bool decoded = false;
    std::vector<imgImage_C> levels;
    {
        wholeSink_C sink(s->cancel);
        decoded = imgStreamJpegFile(s->path, sink, error);
        s->wholeDone.store(true);
        levels = sink.Finish(decoded);
    }
    {
        // The reduced step, if any, is posted before the whole one.
        std::unique_lock<std::mutex> lock(s->mutex);
        s->changed.wait(lock, [&s] { return !s->reducedRunning; });
    }
    if (s->cancel.load()) return;
    if (!decoded) {
        hand(*s, {nullptr, true, error});
        return;
    }
    std::shared_ptr<mapRaster_C> raster = mapRaster_C::fromLevels(std::move(levels));
    hand(*s, {raster, true, raster ? u"" : u"Not enough memory for the map image."});
}

void mapRasterLoader_C::reduced(const std::shared_ptr<shared_S>& s) {
    threadEnd_S end{[&s] {
        std::lock_guard<std::mutex> lock(s->mutex);
        --s->running;
        s->reducedRunning = false;
        runningLoaderThreads.fetch_sub(1);
        s->changed.notify_all();
    }};
    imgImage_C picture;
    stoppableSink_C sink(picture, s->cancel, s->wholeDone);
    std::u16string error;  // a file that does not decode is reported by the whole decode
    const bool decoded = imgStreamJpegFile(s->path, sink, error, 1 << reducedLevel);
    if (!decoded || s->wholeDone.load()) return;
    if (auto raster = mapRaster_C::FromReduced(std::move(picture), reducedLevel, s->width, s->height);
        raster && !s->wholeDone.load())
        hand(*s, {std::move(raster), false, {}});
}
