/*
 * Cuts the level of a map raster that suits the zoom into display tiles, scales each tile to its
 * zoomed size, and keeps the resulting bitmaps in a least-recently-used cache bounded by bytes.
 * mapVisibleTiles uses the dirty rectangle and the zoomed origin to choose the level and the tile
 * grid. mapRenderTile makes the pixels of one tile. mapTileCache_C::Get returns a cached bitmap,
 * or renders the tile into the reused scratch_ image, has the factory turn it into a bitmap, puts
 * it first and trims. lru_ and index_ hold the same entries, and bytes_ is the sum of their
 * recorded bytes.
 */
#include "app/desktop/mapview/mapTileCache.h"

#include <algorithm>
#include <cmath>

#include "base/imaging/imgShrink.h"

namespace {

// Zoomed-space coordinate of level pixel x (rule 1).
int toZoomed(long long x, long long levelSide, long long zoomedSide) {
    // A level without pixels maps every coordinate to 0 instead of dividing by zero. The product
    // is taken in 64 bits before the division. Example: level pixel 256 of a 1000-pixel level,
    // zoomed width 1500, gives 384.
    if (levelSide <= 0) return 0;
    return static_cast<int>(x * zoomedSide / levelSide);
}

// The product is formed in 64 bits, so large images at high zooms do not overflow. Example: 3000
// pixels at 150 % gives 4500.
long long zoomedSide(int imageSide, int zoom) { return static_cast<long long>(imageSide) * zoom / 100; }

// Level pixels per display tile side at a zoom (rule 2): tileEdge at or below 100 % of the
// level, fewer above so that a tile stays about tileEdge on the screen.
int sourceEdge(int zoom, int level) {
    // scale is the on-screen size of one level pixel. At zoom 400 on level 0 it is 4, so a tile
    // takes ceil(tileEdge / 4) level pixels. At zoom 50 on level 1 it is 1, so the full tileEdge
    // is used.
    const double scale = zoom / 100.0 * static_cast<double>(1LL << level);
    if (scale <= 1.0) return mapRaster_C::tileEdge;
    // The minimum of 1 keeps edge positive, because mapVisibleTiles divides by it.
    return std::max(1, static_cast<int>(std::ceil(mapRaster_C::tileEdge / scale)));
}

// Rounds toward negative infinity, whereas C++ division truncates toward zero. floorDiv(-1, 4) is
// -1 and floorDiv(-5, 4) is -2, so a dirty area left of or above the image falls in tile -1 and
// the clamp to 0 catches it.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

size_t mapTileKeyHash_S::operator()(const mapTileKey_S& k) const {
    // The raster id and the four ints are folded in one at a time. Each int enters as its 32-bit
    // pattern, so negative values hash as well. The final xor-shift mixes high bits into the low
    // bits that pick buckets.
    uint64_t h = k.raster * 0x9E3779B97F4A7C15ull;
    for (int v : {k.zoom, k.level, k.tx, k.ty}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

// Example: image x 1000 at zoom 150 in an 800-pixel-wide client gives 1500 - 400 = 1100, the
// zoomed x shown at client x 0.
mvPoint_S mapZoomedOrigin(int cx, int cy, int zoom, int clientWidth, int clientHeight) {
    return {static_cast<int>(static_cast<long long>(cx) * zoom / 100) - clientWidth / 2,
            static_cast<int>(static_cast<long long>(cy) * zoom / 100) - clientHeight / 2};
}

std::vector<mapTileDraw_S> mapVisibleTiles(const mapRaster_C& raster, int zoom, mvPoint_S origin,
                                           const mvRect_S& dirty) {
    std::vector<mapTileDraw_S> out;
    // A zoom of 0 or below would give zoomed sides of 0, so there is nothing to draw.
    if (zoom <= 0 || dirty.IsEmpty()) return out;
    const int k = raster.LevelForZoom(zoom);
    const imgImage_C& level = raster.Level(k);
    const long long zw = zoomedSide(raster.Width(), zoom), zh = zoomedSide(raster.Height(), zoom);
    const int lw = level.Width(), lh = level.Height();
    const int edge = sourceEdge(zoom, k);
    // The level pixels that the dirty rectangle covers, widened to whole tiles.
    const mvRect_S z = dirty.Offset(origin.x, origin.y);
    // This is the inverse of toZoomed. It maps a zoomed coordinate back to a level pixel, and
    // gives 0 for an empty zoomed side.
    auto toLevel = [](long long v, long long zoomedSide, long long levelSide) {
        return zoomedSide <= 0 ? 0LL : v * levelSide / zoomedSide;
    };
    // The range is widened by one tile on each side, so tiles whose rounded edges reach into the
    // dirty area are not missed; the meets test below drops extras. The upper clamp is the last
    // grid column or row: with lw 1000 and edge 256 it is 999 / 256 = 3, four columns.
    const int tx0 = std::max(0, floorDiv(static_cast<int>(toLevel(z.left, zw, lw)), edge) - 1);
    const int ty0 = std::max(0, floorDiv(static_cast<int>(toLevel(z.top, zh, lh)), edge) - 1);
    const int tx1 = std::min((lw - 1) / edge, floorDiv(static_cast<int>(toLevel(z.right, zw, lw)), edge) + 1);
    const int ty1 = std::min((lh - 1) / edge, floorDiv(static_cast<int>(toLevel(z.bottom, zh, lh)), edge) + 1);
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            mapTileDraw_S t;
            t.key = {raster.Id(), zoom, k, tx, ty};
            // The last column and row are cut at the level's size. Example: tx 3 with edge 256 and
            // lw 1000 gives level x 768 to 1000.
            t.source = {tx * edge, ty * edge, std::min(lw, (tx + 1) * edge), std::min(lh, (ty + 1) * edge)};
            // Both edges go through rule 1, so neighbouring tiles share their boundary.
            // Subtracting origin turns zoomed space into client pixels.
            t.dest = {toZoomed(t.source.left, lw, zw) - origin.x, toZoomed(t.source.top, lh, zh) - origin.y,
                      toZoomed(t.source.right, lw, zw) - origin.x, toZoomed(t.source.bottom, lh, zh) - origin.y};
            // This is a strict overlap test with the dirty rectangle. Tiles that were added by the
            // widening but lie outside it are dropped, and so are tiles that round to nothing at
            // low zooms.
            const bool meets = t.dest.left < dirty.right && t.dest.right > dirty.left && t.dest.top < dirty.bottom &&
                               t.dest.bottom > dirty.top;
            if (meets && !t.dest.IsEmpty()) out.push_back(t);
        }
    }
    return out;
}


bool mapRenderTile(const mapRaster_C& raster, const mapTileDraw_S& tile, imgImage_C& out) {
    const imgImage_C& level = raster.Level(tile.key.level);
    const imgImageView_S src = level.View(tile.source.left, tile.source.top, tile.source.right, tile.source.bottom);
    const int w = tile.dest.Width(), h = tile.dest.Height();
    // Empty tiles count as failures too, so Get caches nothing for them.
    if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return false;
    // Equal sizes only copy pixels. When both axes shrink, the tile is area-averaged. When either
    // axis grows, including the case where one axis grows and the other shrinks, bilinear scaling
    // is used.
    if (w == src.width && h == src.height) return imgCrop(src, out);
    if (w <= src.width && h <= src.height) return imgShrink(src, w, h, out);
    return mapScaleBilinear(src, w, h, out);
}

mapTileBitmap_V* mapTileCache_C::Get(const mapRaster_C& raster, const mapTileDraw_S& tile, mapTileFactory_V& factory) {
    auto found = index_.find(tile.key);
    if (found != index_.end()) {
        // splice moves the entry to the front without invalidating the iterator that index_ holds.
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->bitmap.get();
    }
    // A failed render caches nothing, so the next Get for this key tries again.
    if (!mapRenderTile(raster, tile, scratch_)) return nullptr;
    std::unique_ptr<mapTileBitmap_V> bitmap = factory.Make(scratch_);
    if (!bitmap) return nullptr;
    const size_t bytes = bitmap->SizeBytes();
    // The byte count is recorded at insertion, so eviction subtracts exactly what was added.
    lru_.push_front(entry_S{tile.key, std::move(bitmap), bytes});
    index_[tile.key] = lru_.begin();
    bytes_ += bytes;
    // trim keeps at least one entry, and the newest entry sits at the front, so the bitmap
    // returned below is the one just made.
    trim();
    return lru_.front().bitmap.get();
}

void mapTileCache_C::trim() {
    // The newest tile stays even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1) {
        entry_S& last = lru_.back();
        bytes_ -= last.bytes;
        // The index entry is erased while last still exists, because the key is read from it.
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
    // A linear walk over every entry; list erase returns the next iterator, so the walk continues
    // without skipping any entry.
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
    // Lowering the budget evicts at once. A budget of 0 still leaves the newest tile.
    budget_ = bytes;
    trim();
}

mapTileCache_C& mapTileCache_C::Shared() {
    // A function-local static: it is built on the first call and lives until the program ends.
    static mapTileCache_C cache;
    return cache;
}
