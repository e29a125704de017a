/*
 * Holds a decoded picture as a pyramid of levels, each halving the previous one's sides rounded
 * up, until both sides are within minLevelSide, and picks and scales pieces of them for drawing. A
 * full decode starts at level 0; a reduced one starts at firstLevel, and LevelForZoom and
 * LevelForSize never pick below first_. Each raster built by addLevels or fromLevels takes a new
 * id from a process-wide atomic counter, which the tile cache uses to drop its tiles. A level's
 * shrink can be split into bands of rows on several threads.
 */
#include "app/desktop/mapview/mapRaster.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/desktop/mapview/mapThreadStart.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"

namespace {

// Ids start at 1 and may be taken by several loading threads at once.
std::atomic<uint64_t> nextRasterId{1};

}  // namespace

std::shared_ptr<mapRaster_C> mapRaster_C::Load(std::u16string_view path, std::u16string& error) {
    imgImage_C image;
    if (!imgLoadFile(path, image, error)) return nullptr;
    auto raster = FromImage(std::move(image));
    // With no cancel flag, a null result means the image was empty or a level could not be
    // allocated, reported as lack of memory.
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
    // The cap at 30 keeps 2^firstLevel within an int.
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
    // Levels made elsewhere need an id here, since addLevels is not run; first_ is not set.
    r->id_ = nextRasterId.fetch_add(1);
    return r;
}

bool mapRaster_C::addLevels(int threads, const std::atomic<bool>* cancel) {
    // hardware_concurrency may report 0; the clamp turns that into 1 and caps it at 8.
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    id_ = nextRasterId.fetch_add(1);
    for (;;) {
        // Cancellation is checked once per level, before each shrink, and a cancelled build
        // reports failure.
        if (cancel && cancel->load()) return false;
        const imgImage_C& prev = levels_.back();
        if (prev.Width() <= minLevelSide && prev.Height() <= minLevelSide) break;
        // Sides round up: 1001 becomes 501, so no source column is lost.
        const int w = (prev.Width() + 1) / 2, h = (prev.Height() + 1) / 2;
        imgImage_C next;
        if (!next.Create(w, h)) return false;
        const imgShrinker_C shrinker(prev.Width(), prev.Height(), w, h);
        // Bands of rows on several threads: each target row depends on its source rows only.
        const int bands = std::min(threads, std::max(1, h / 64));
        std::vector<std::thread> workers;
        int band = 1;  // bands from here on have no thread: this one makes them
        for (; band < bands; ++band) {
            // The band number is copied into each lambda; everything else is captured by reference
            // and stays alive until the joins below.
            auto work = [&, b = band] { shrinker.Rows(prev.View(), next, h * b / bands, h * (b + 1) / bands); };
            // When a thread cannot start, the loop stops and the remaining bands fall to the
            // calling thread.
            if (!mapStartJoinable(workers, work)) break;
        }
        // Band 0 always runs on the calling thread while the workers make theirs.
        shrinker.Rows(prev.View(), next, 0, h / bands);
        for (; band < bands; ++band) shrinker.Rows(prev.View(), next, h * band / bands, h * (band + 1) / bands);
        for (std::thread& t : workers) t.join();
        // levels_ grows only after every worker has finished reading prev, which a reallocation
        // could move.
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

int mapRaster_C::LevelForSize(int width, int height) const {
    int k = LevelCount() - 1;
    while (k > first_ && (Level(k).Width() < width || Level(k).Height() < height)) --k;
    return k;
}

// box is the whole picture in client coordinates and part the piece drawn; offsets scale to the
// chosen level, with at least one source pixel each way. Example: level width 500 and box width
// 1000 give sx = 0.5, so an offset of 101 becomes x0 = 50.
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
    // A target no larger than the source is shrunk; anything larger is enlarged bilinearly.
    return (w <= src.width && h <= src.height) ? imgShrink(src, w, h, out) : mapScaleBilinear(src, w, h, out);
}

bool mapFitPicture(const mapRaster_C& raster, int width, int height, imgImage_C& out) {
    if (width < 1 || height < 1) return false;
    const imgImageView_S src = raster.Level(raster.LevelForSize(width, height)).View();
    return (width <= src.width && height <= src.height) ? imgShrink(src, width, height, out)
                                                        : mapScaleBilinear(src, width, height, out);
}


bool mapScaleBilinear(const imgImageView_S& src, int width, int height, imgImage_C& out) {
    if (!src.pixels || src.width <= 0 || src.height <= 0 || !out.Create(width, height)) return false;
    // Source coordinate of each target column: pixel centres aligned, held inside the source.
    std::vector<int> x0(static_cast<size_t>(width)), x1(static_cast<size_t>(width));
    std::vector<uint32_t> wx(static_cast<size_t>(width));  // weight of x1, 0..256
    for (int x = 0; x < width; ++x) {
        // Pixel centres align: a 4-wide source to an 8-wide target maps x = 0 to -0.25, clamped to
        // 0, and x = 3 to 1.25, so column 1 with weight 64 for column 2.
        double sx = (x + 0.5) * src.width / width - 0.5;
        sx = std::clamp(sx, 0.0, static_cast<double>(src.width - 1));
        const int i = static_cast<int>(sx);
        x0[static_cast<size_t>(x)] = i;
        x1[static_cast<size_t>(x)] = std::min(i + 1, src.width - 1);
        // Weights are in 1/256 steps, rounded to the nearest.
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
        // When the target moves down one source row, the old lower row becomes the upper one by a
        // swap instead of being blended again.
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
        // Both weights together scale by 65536; adding 32768 rounds before the shift, and 255 *
        // 65536 still fits in 32 bits.
        for (size_t i = 0; i < samples; ++i) o[i] = static_cast<uint8_t>((upper[i] * wy0 + lower[i] * wy + 32768) >> 16);
    }
    return true;
}
