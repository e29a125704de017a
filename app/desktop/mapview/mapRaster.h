// The display side of a map image: the image decoded once, kept as levels shrunk by halves
// (area average), and drawn as display tiles: pieces of the level that suits the zoom, scaled
// to the screen once and kept in a bounded cache, so that no frame scales the whole image and
// a pan only draws bitmaps.
//
// Rules:
//   1. Level k is level k-1 halved (sides rounded up) by imgShrink; levels stop when both sides
//      are at most minLevelSide. Level 0 is the image.
//   2. At zoom z the level is the smallest one that is not smaller than the screen: the
//      largest k with 2^k * z <= 100 (level 0 from 100 % up).
//   3. Zoomed space is the image at the zoom: image pixel x lies at floor(x * z / 100). A
//      level's pixel x lies at floor(x * Zw / Lw) (Zw the image's zoomed width, Lw the
//      level's), so the tiles of every level meet without gaps or overlaps.
//   4. A display tile is a piece of tileEdge x tileEdge level pixels (fewer above 100 %, so
//      that it stays about tileEdge on the screen), scaled to its zoomed size: shrunk by area
//      average or enlarged bilinearly, never by picking nearest pixels.
//   5. The cache costs each tile its bitmap's bytes (width x height x 4), drops the least
//      recently used tiles beyond its budget, and keys tiles by image, zoom, level and place.
//   6. A reduced raster stands in for the image while it is decoded: it has the image's size
//      but holds only the levels from FirstLevel() on (a reduced decode is level 3 exactly:
//      halving with sides rounded up three times is ceil(side / 8)). Every level choice is held
//      at FirstLevel() or above, so the view draws it enlarged at the places the whole image
//      will take.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/desktop/mapview/mapGeometry.h"
#include "base/imaging/imgImage.h"

class mapRaster_C {
public:
    static constexpr int tileEdge = 256;
    static constexpr int minLevelSide = 256;

    // Decodes the file and builds its levels; none with the error text on failure.
    static std::shared_ptr<mapRaster_C> Load(std::u16string_view path, std::u16string& error);
    // Builds the levels of a decoded image; none when it is empty or memory runs out. threads:
    // how many shrink each level (0: one per core); the levels are the same bytes whatever the
    // count, 1 being the reference.
    // cancel, when given and set, stops between levels (none comes back).
    static std::shared_ptr<mapRaster_C> FromImage(imgImage_C&& image, int threads = 0,
                                                  const std::atomic<bool>* cancel = nullptr);
    // Rule 6: image is the picture reduced to level firstLevel of a width x height image;
    // none when its size is not that level's or memory runs out.
    static std::shared_ptr<mapRaster_C> FromReduced(imgImage_C&& image, int firstLevel, int width, int height);

    // The image's size (also of a reduced raster).
    int Width() const { return width_; }
    int Height() const { return height_; }
    int LevelCount() const { return first_ + static_cast<int>(levels_.size()); }
    // The first level held: 0, or the level a reduced raster starts at (rule 6).
    int FirstLevel() const { return first_; }
    // FirstLevel() <= k < LevelCount().
    const imgImage_C& Level(int k) const { return levels_[static_cast<size_t>(k - first_)]; }
    // Unique within the process: a cache key part that a freed image's address cannot fake.
    uint64_t Id() const { return id_; }
    // Bytes of all levels.
    size_t SizeBytes() const;

    // Rule 2.
    int LevelForZoom(int zoom) const;
    // The smallest level still at least width x height (level 0 when none is): the source of a
    // picture of the whole image at that size.
    int LevelForSize(int width, int height) const;

private:
    friend class mapRasterLoader_C;
    mapRaster_C() = default;
    bool addLevels(int threads, const std::atomic<bool>* cancel);
    // The sides of level k of a width x height image (levels halve, sides rounded up), and
    // how many levels it has.
    static int levelSide(int side, int k) { return int((int64_t(side) + (int64_t(1) << k) - 1) >> k); }
    static int levelCountFor(int width, int height);
    // A raster of levels already made (0 .. n-1, each the halving of the one before).
    static std::shared_ptr<mapRaster_C> fromLevels(std::vector<imgImage_C>&& levels);
    std::vector<imgImage_C> levels_;  // levels first_ .. LevelCount() - 1
    int first_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
};

// Opens a large JPEG map picture in two steps on threads of its own, so that the view shows a
// picture at once and stays usable while the detail is decoded: a decode reduced to 1/8 (the
// first picture, a reduced raster of the image's size) and the whole decode with its levels
// made as its rows arrive, side by side, each reading the file as it goes. Neither thread touches anything but its own
// decoder and picture; each finished step is handed to post, which must run it on the
// user-interface thread, where it calls deliver. The reduced step is skipped when the whole
// one is already done; a failure of the whole decode is delivered once, with its text, and
// ends the load.
//
// Rules of its threads:
//   1. The decoders look at the cancel flag whenever they read more of the file and after
//      every few rows, so a cancelled load ends within a read's decode, also while a
//      progressive picture's scans are read before its first row.
//   2. Cancel() and the destructor never wait for a decode: the destructor cancels, gives the
//      threads at most endWaitMs to end, and leaves the rest to end on their own. The threads
//      own what they use (the state is shared), so nothing of the view's is touched after it.
//   3. Nothing is posted once Cancel() has returned: a step is posted under the lock that
//      Cancel() takes, after a look at the flag.
//   4. A thread that cannot start makes no std::terminate: without the reduced thread the load
//      goes on in one step; without the whole one Started() is false and the caller decodes on
//      the spot instead.
class mapRasterLoader_C {
public:
    static constexpr int reducedLevel = 3;  // the reduced decode: 1/8
    struct step_S {
        std::shared_ptr<mapRaster_C> raster;  // none on failure
        bool whole = false;                   // the last step: the whole image (or the failure)
        std::u16string error;                 // the reason of a failure
    };
    using post_F = std::function<void(std::function<void()>)>;
    using deliver_F = std::function<void(step_S)>;

    // The longest the destructor waits for cancelled threads (rule 2): well inside a frame.
    static constexpr int endWaitMs = 5;

    // Starts at once. width x height: the image's size from its header.
    mapRasterLoader_C(std::u16string path, int width, int height, post_F post, deliver_F deliver);
    ~mapRasterLoader_C();
    mapRasterLoader_C(const mapRasterLoader_C&) = delete;
    mapRasterLoader_C& operator=(const mapRasterLoader_C&) = delete;

    // False when the whole decode's thread could not start (rule 4): nothing will be posted.
    bool Started() const { return started_; }
    // Asks the threads to stop; they end soon after, and post nothing more (rule 3).
    void Cancel();
    // How many of the loaders' threads still run, over all loaders (for tests and the bench).
    static int RunningThreads();
    // Test seam: while set, every thread a loader or a raster's level making starts fails to
    // start, as when the system has no more threads to give (the levels are then made on the
    // calling thread). Tests only.
    static void SetThreadStartFault(bool fail);

    // Marks of a load's course, for measuring where its time goes (none is set in the
    // program): called with "start", then for each step ("reduced", "whole") with
    // "<step>:header" (size read, rows about to come), "<step>:rows" (last row decoded, on
    // the decoding thread), "whole:shrunk" (the whole decode's last level row made, on the
    // thread that makes them), "<step>:levels" (raster made), "<step>:posted" (handed to post) and
    // "<step>:delivered" (on the user-interface thread, right before deliver). Called on the
    // loader's threads and the user-interface thread: it must be thread-safe.
    using trace_F = void (*)(const char* mark);
    static void SetTrace(trace_F trace);

private:
    class wholeSink_C;
    struct shared_S;
    static void run(const std::shared_ptr<shared_S>& s);
    static void reduced(const std::shared_ptr<shared_S>& s);
    static void hand(shared_S& s, step_S step);

    std::shared_ptr<shared_S> state_;  // shared with the threads, which may outlive the loader
    bool started_ = false;
};

struct mapTileKey_S {
    uint64_t raster = 0;  // mapRaster_C::Id
    int zoom = 0;         // percent
    int level = 0;
    int tx = 0;           // tile column and row in the level
    int ty = 0;
    friend bool operator==(const mapTileKey_S&, const mapTileKey_S&) = default;
};

struct mapTileKeyHash_S {
    size_t operator()(const mapTileKey_S& k) const;
};

// One display tile to draw: where it goes and what it shows.
struct mapTileDraw_S {
    mapTileKey_S key;
    mvRect_S dest;    // client pixels (zoomed size)
    mvRect_S source;  // level pixels
};

// The zoomed-space point (rule 3) that lies at client (0, 0) when the image point (cx, cy) is
// shown at the client centre.
mvPoint_S mapZoomedOrigin(int cx, int cy, int zoom, int clientWidth, int clientHeight);
// The display tiles that meet the dirty client rectangle, row by row (rules 2 to 4).
std::vector<mapTileDraw_S> mapVisibleTiles(const mapRaster_C& raster, int zoom, mvPoint_S origin,
                                           const mvRect_S& dirty);
// The pixels of one display tile at its zoomed size (rule 4). False when memory runs out.
bool mapRenderTile(const mapRaster_C& raster, const mapTileDraw_S& tile, imgImage_C& out);
// The whole image at width x height from the level that suits it: shrunk by area average, or
// enlarged bilinearly when even level 0 is smaller. False when memory runs out.
bool mapFitPicture(const mapRaster_C& raster, int width, int height, imgImage_C& out);
// The source of the part of a whole image drawn into box (client pixels; part lies inside it):
// the smallest level still at least the box's size (LevelForSize), and the level pixels that
// fall in the part, at least one each way.
struct mapPieceSource_S {
    int level = 0;
    mvRect_S source;  // level pixels
    friend bool operator==(const mapPieceSource_S&, const mapPieceSource_S&) = default;
};
mapPieceSource_S mapPieceSourceFor(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part);
// The part's pixels at its client size from that source: shrunk by area average, enlarged
// bilinearly. False when memory runs out.
bool mapRenderPiece(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part, imgImage_C& out);
// Scales a view to width x height by bilinear interpolation (pixel centres aligned); any
// sizes from 1 up.
bool mapScaleBilinear(const imgImageView_S& source, int width, int height, imgImage_C& out);

// A tile made ready for the screen (a wxBitmap in the program).
class mapTileBitmap_V {
public:
    virtual ~mapTileBitmap_V() = default;
    virtual size_t SizeBytes() const = 0;
};

class mapTileFactory_V {
public:
    virtual std::unique_ptr<mapTileBitmap_V> Make(const imgImage_C& pixels) = 0;

protected:
    ~mapTileFactory_V() = default;
};

// Rule 5. Not thread-safe: the user-interface thread only.
class mapTileCache_C {
public:
    static constexpr size_t defaultBudgetBytes = size_t(64) << 20;

    explicit mapTileCache_C(size_t budgetBytes = defaultBudgetBytes) : budget_(budgetBytes) {}

    // The tile's bitmap, made (and counted) when missing. The pointer is good until the next
    // Get or Clear. None when the tile cannot be made.
    mapTileBitmap_V* Get(const mapRaster_C& raster, const mapTileDraw_S& tile, mapTileFactory_V& factory);
    // Forgets every tile (project closed) or every tile of one image (view reset).
    void Clear();
    void DropRaster(uint64_t rasterId);
    void SetBudget(size_t bytes);

    size_t BytesHeld() const { return bytes_; }
    size_t Count() const { return lru_.size(); }
    size_t Budget() const { return budget_; }
    uint64_t Misses() const { return misses_; }

    // The cache the map views of the program share.
    static mapTileCache_C& Shared();

private:
    struct entry_S {
        mapTileKey_S key;
        std::unique_ptr<mapTileBitmap_V> bitmap;
        size_t bytes = 0;
    };
    void trim();

    size_t budget_;
    size_t bytes_ = 0;
    uint64_t misses_ = 0;
    std::list<entry_S> lru_;  // most recently used first
    std::unordered_map<mapTileKey_S, std::list<entry_S>::iterator, mapTileKeyHash_S> index_;
    imgImage_C scratch_;      // reused for rendering
};
