// Display tiles of a map raster: pieces of the level that suits the zoom, scaled to the screen
// once and kept in a bounded cache, so that no frame scales the whole image and a pan only
// draws bitmaps.
//
// Rules:
//   1. Zoomed space is the image at the zoom: image pixel x lies at floor(x * z / 100). A
//      level's pixel x lies at floor(x * Zw / Lw) (Zw the image's zoomed width, Lw the
//      level's), so the tiles of every level meet without gaps or overlaps.
//   2. A display tile is a piece of tileEdge x tileEdge level pixels (fewer above 100 %, so
//      that it stays about tileEdge on the screen), scaled to its zoomed size: shrunk by area
//      average or enlarged bilinearly, never by picking nearest pixels.
//   3. The cache costs each tile its bitmap's bytes (width x height x 4), drops the least
//      recently used tiles beyond its budget, and keys tiles by image, zoom, level and place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/desktop/mapview/mapGeometry.h"
#include "app/desktop/mapview/mapRaster.h"
#include "base/imaging/imgImage.h"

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

// The zoomed-space point (rule 1) that lies at client (0, 0) when the image point (cx, cy) is
// shown at the client centre.
mvPoint_S mapZoomedOrigin(int cx, int cy, int zoom, int clientWidth, int clientHeight);
// The display tiles that meet the dirty client rectangle, row by row, cut from the raster's
// level for the zoom (rules 1 and 2).
std::vector<mapTileDraw_S> mapVisibleTiles(const mapRaster_C& raster, int zoom, mvPoint_S origin,
                                           const mvRect_S& dirty);
// The pixels of one display tile at its zoomed size (rule 2). False when memory runs out.
bool mapRenderTile(const mapRaster_C& raster, const mapTileDraw_S& tile, imgImage_C& out);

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

// Rule 3. Not thread-safe: the user-interface thread only.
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
    std::list<entry_S> lru_;  // most recently used first
    std::unordered_map<mapTileKey_S, std::list<entry_S>::iterator, mapTileKeyHash_S> index_;
    imgImage_C scratch_;      // reused for rendering
};
