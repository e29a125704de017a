#include "app/desktop/mapview/mapRasterLoader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/desktop/mapview/mapThreadStart.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuChunk.h"

namespace {

std::atomic<mapRasterLoader_C::trace_F> loadTrace{nullptr};
std::atomic<int> runningLoaderThreads{0};

void traceMark(const char* mark) {
    if (const mapRasterLoader_C::trace_F trace = loadTrace.load(std::memory_order_relaxed)) trace(mark);
}

// Fills a picture of its own, stopping as soon as either flag is set.
class stoppableSink_C : public imgRowSink_I {
public:
    // whenWhole, when given, runs as soon as the last row is in.
    stoppableSink_C(imgImage_C& out, const std::atomic<bool>& stop, const std::atomic<bool>& alsoStop,
                    std::function<void()> whenWhole = {})
        : out_(out), stop_(stop), alsoStop_(alsoStop), whenWhole_(std::move(whenWhole)) {}
    bool Begin(int width, int height) override {
        traceMark("reduced:header");
        return out_.Create(width, height);
    }
    uint8_t* Row(int y) override { return stopped() ? nullptr : out_.Row(y); }
    bool Done(int rowsDone) override {
        if (rowsDone == out_.Height()) {
            traceMark("reduced:rows");
            if (whenWhole_ && !stopped()) whenWhole_();
        }
        return !stopped();
    }
    bool Cancelled() override { return stopped(); }

private:
    bool stopped() const { return stop_.load(std::memory_order_relaxed) || alsoStop_.load(std::memory_order_relaxed); }
    imgImage_C& out_;
    const std::atomic<bool>& stop_;
    const std::atomic<bool>& alsoStop_;
    std::function<void()> whenWhole_;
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
        if (mapStartJoinable(started, [this] { makeLevels(); })) thread_ = std::move(started.front());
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
    if (!mapStartDetached([s] { reduced(s); })) undo(*s, true);
    begin(*s, false);
    started_ = mapStartDetached([s] { run(s); });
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

void mapRasterLoader_C::SetThreadStartFault(bool fail) { mapSetThreadStartFault(fail); }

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
        if (imgJpegFileIsProgressive(s->path)) {
            // The first picture on the way to the whole one, from one reading of the file: a
            // progressive picture's coefficients are all held until its last scan, and so are
            // held once, not by two decoders at the same time.
            imgImage_C first;
            stoppableSink_C preview(first, s->cancel, s->wholeDone, [&s, &first] {
                if (auto raster = mapRaster_C::FromReduced(std::move(first), reducedLevel, s->width, s->height))
                    hand(*s, {std::move(raster), false, {}});
            });
            decoded = imgStreamJpegFileWithPreview(s->path, preview, sink, error);
        } else {
            decoded = imgStreamJpegFile(s->path, sink, error);
        }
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
    if (imgJpegFileIsProgressive(s->path)) return;  // the whole decode makes the first picture
    imgImage_C picture;
    stoppableSink_C sink(picture, s->cancel, s->wholeDone);
    std::u16string error;  // a file that does not decode is reported by the whole decode
    const bool decoded = imgStreamJpegFile(s->path, sink, error, 1 << reducedLevel);
    if (!decoded || s->wholeDone.load()) return;
    if (auto raster = mapRaster_C::FromReduced(std::move(picture), reducedLevel, s->width, s->height);
        raster && !s->wholeDone.load())
        hand(*s, {std::move(raster), false, {}});
}
